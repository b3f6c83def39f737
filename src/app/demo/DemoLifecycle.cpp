/*
 * Counts and logs creation, first start and destruction in static counters, which outlive the
 * objects they count; DemoReloader reads them for its report section.
 */
#include "app/demo/DemoLifecycle.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace pellora::demo {

void DemoLifecycle::Awake() {
    ++awakes;
    Debug::Log("demo: created " + name());
}
void DemoLifecycle::Start() {
    ++starts;
    Debug::Log("demo: first start of " + name());
}
void DemoLifecycle::OnDestroy() {
    ++destroys;
    Debug::Log("demo: destroyed " + name());
}

PELLORA_REGISTER_COMPONENT_AS(DemoLifecycle, "DemoLifecycle")

}  // namespace pellora::demo
