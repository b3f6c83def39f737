// Window events reach behaviours as the application's focus and pause phases.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

// Writes both kinds of callback into one list, so their order relative to each other can be
// checked too.
struct AppWatcher : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST_F(EngineTest, WindowEventsBecomeFocusAndPausePhases) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<AppWatcher>();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // A window manager taking the new window in unmaps and maps it again: no phase. A minimise
    // comes as HIDDEN and MINIMIZED (a restore as SHOWN and RESTORED): one phase each. A window in
    // use and then hidden alone (another workspace) is paused as well.
    for (Uint8 what : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
                       SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED,
                       SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}) {
        e.window.event = what;
        InputSystem::HandleEvent(e);
    }
    EXPECT_EQ(watcher->seen,
              (std::vector<std::string>{"blur", "pause", "resume", "focus", "pause", "resume"}));
}

}  // namespace
}  // namespace pellora::test
