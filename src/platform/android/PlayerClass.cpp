/*
 * Resolves static field reads by name, checking the platform on each read and leaving unknown
 * names to the base class.
 */
#include "platform/android/PlayerClass.h"

#include "platform/android/HostActivity.h"
#include "platform/engine/Application.h"

namespace pellora {

JavaValue PlayerClass::GetStatic(const std::string& field) {
    if (field != "currentActivity") return JavaClass::GetStatic(field);
    if (Application::platform() != RuntimePlatform::Android) return {};
    return std::shared_ptr<JavaObject>(HostActivity::Instance());
}

}  // namespace pellora
