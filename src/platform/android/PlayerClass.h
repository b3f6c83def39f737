#pragma once
// The engine's Android player class. Its static field "currentActivity" is the host activity on the
// (simulated) phone and null on the desktop.
#include "platform/android/JavaObject.h"

namespace pellora {

class PlayerClass : public JavaClass {
public:
    static constexpr const char* kName = "com.pellora.engine.PelloraPlayer";

    PlayerClass() : JavaClass(kName) {}
    JavaValue GetStatic(const std::string& field) override;
};

}  // namespace pellora
