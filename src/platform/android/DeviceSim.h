#pragma once
// Device simulation: the program believes it runs on an Android phone, and the phone-side
// stand-ins (host activity and login class, toast, ad-mediation and social SDKs) take the phone's
// place. Off by default: on the desktop "currentActivity" is null and nothing is started.
namespace pellora {

class DeviceSim {
public:
    static void Enable();
    static void Disable();
    static bool enabled();
    // Every stand-in back to its defaults, with nothing recorded or waiting (tests).
    static void Reset();
};

}  // namespace pellora
