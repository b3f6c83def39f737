/*
 * Waits before each tick in an endless coroutine, so an interval of 0.5 s puts the first ticks at
 * about 0.5 and 1.0 s after the start.
 */
#include "app/demo/DemoTicker.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace pellora::demo {

void DemoTicker::Start() { StartCoroutine(Tick()); }

Routine DemoTicker::Tick() {
    for (;;) {
        co_await WaitForSeconds(interval);
        ++ticks;
        Debug::Log("demo: tick " + std::to_string(ticks) + " at " + std::to_string(Time::time()) + " s");
    }
}

PELLORA_REGISTER_COMPONENT_AS(DemoTicker, "DemoTicker")

}  // namespace pellora::demo
