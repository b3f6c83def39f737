/*
 * Reloads the active scene once and publishes counters gathered across both loads. The static
 * s_Reloaded carries the state from the first scene to the second, where the new copy of this
 * component removes itself.
 */
#include "app/demo/DemoReloader.h"

#include "app/demo/DemoLifecycle.h"
#include "app/demo/DemoTicker.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunReport.h"
#include "platform/engine/SceneManager.h"

namespace pellora::demo {

void DemoReloader::Awake() {
    // The reloaded scene brings a second reloader; the surviving one is enough.
    if (s_Reloaded) {
        Destroy(&gameObject());
        return;
    }
    DontDestroyOnLoad(&gameObject());
    // The callback captures nothing and reads shared counters, so it does not depend on this
    // object.
    RunReport::SetSection("demo", [] {
        nlohmann::ordered_json j;
        j["sceneLoads"] = Engine::Current().sceneLoadCount();
        j["created"] = DemoLifecycle::awakes;
        j["started"] = DemoLifecycle::starts;
        j["destroyed"] = DemoLifecycle::destroys;
        j["routineTicks"] = DemoTicker::ticks;
        return j;
    });
}

void DemoReloader::Start() {
    if (!s_Reloaded) StartCoroutine(ReloadLater());
}

Routine DemoReloader::ReloadLater() {
    co_await WaitForSeconds(delay);
    // Must be set before the load: the new scene's copy tests it in Awake, and would otherwise
    // stay and schedule another reload.
    s_Reloaded = true;
    Debug::Log("demo: reloading " + SceneManager::GetActiveScene().name());
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

PELLORA_REGISTER_COMPONENT_AS(DemoReloader, "DemoReloader")

}  // namespace pellora::demo
