#pragma once
// The social-network SDK stand-in: an is-initialised test, initialisation with a completion and a
// visibility callback, and the app-activation event. Initialisation completes on the main thread
// at the start of the next frame (it succeeds unless FailInit was set); the visibility callback is
// called only through SimulateVisibility.
#include <functional>

namespace pellora {

class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    static void Init(InitDelegate onInitComplete, HideDelegate onHideGame);
    static void ActivateApp();

    // ---- the stand-in's own controls ----
    static int initCalls();
    static int activations();
    // The next initialisation completes without initialising.
    static void FailInit();
    static void SimulateVisibility(bool isGameShown);
    // Main thread, each frame: completes a waiting initialisation.
    static void Tick();
    static void Reset();
};

}  // namespace pellora
