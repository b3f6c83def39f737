#pragma once
// Which Java classes exist: a name maps to its C++ implementation. The phone-side stand-ins (the
// engine's player class, the toast, the host activity's classes, the host's login class) are
// registered on first use; tests may register more.
#include <memory>
#include <string>

#include "platform/android/JavaObject.h"

namespace pellora {

class JavaClassRegistry {
public:
    // Replaces a class of the same name.
    static void Register(std::shared_ptr<JavaClass> javaClass);
    // Null when there is no such class.
    static std::shared_ptr<JavaClass> Find(const std::string& name);
};

}  // namespace pellora
