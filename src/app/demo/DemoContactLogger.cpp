/*
 * Logs the start of solid and trigger contacts and counts both in one static total, which spans
 * the component's instances.
 */
#include "app/demo/DemoContactLogger.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics2d/Collider2D.h"

namespace pellora::demo {

void DemoContactLogger::OnCollisionEnter2D(Collider2D& other) {
    ++contacts;
    Debug::Log("demo: " + gameObject().name() + " landed on " + other.gameObject().name() + " (tag " +
               other.tag() + ")");
}

// Adds to the same total as a landing, so only the log text tells the two kinds apart.
void DemoContactLogger::OnTriggerEnter2D(Collider2D& other) {
    ++contacts;
    Debug::Log("demo: " + gameObject().name() + " entered the trigger " + other.gameObject().name() +
               " (tag " + other.tag() + ")");
}

PELLORA_REGISTER_COMPONENT_AS(DemoContactLogger, "DemoContactLogger")

}  // namespace pellora::demo
