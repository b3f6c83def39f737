/*
 * Supplies the defaults for Java objects and classes: every name is unknown and raises
 * JavaException, so subclasses override only what they support.
 */
#include "platform/android/JavaObject.h"

namespace pellora {

JavaValue JavaObject::Invoke(const std::string& method, const JavaArgs&) {
    // No return statement is needed, since NoSuchMethod is declared noreturn and leaves by
    // exception.
    NoSuchMethod(method);
}

void JavaObject::NoSuchMethod(const std::string& method) const {
    throw JavaException("java.lang.NoSuchMethodError: no method '" + method + "' in class " + m_ClassName);
}

JavaValue JavaClass::GetStatic(const std::string& field) {
    throw JavaException("java.lang.NoSuchFieldError: no static field '" + field + "' in class " + m_Name);
}

JavaValue JavaClass::InvokeStatic(const std::string& method, const JavaArgs&) {
    NoSuchMethod(method);
}

void JavaClass::NoSuchMethod(const std::string& method) const {
    throw JavaException("java.lang.NoSuchMethodError: no static method '" + method + "' in class " + m_Name);
}

}  // namespace pellora
