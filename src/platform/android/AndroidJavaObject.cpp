/*
 * Forwards calls to the Java objects behind the handles and turns a null handle, an unknown class
 * or a result of the wrong type into an exception that names it.
 */
#include "platform/android/AndroidJavaObject.h"

#include "platform/android/JavaClassRegistry.h"

namespace pellora {

namespace java_detail {
JavaValue ToJava(const AndroidJavaObject& o) {
    return o.object();
}

void WrongResult(const std::string& method, const char* expected, const JavaValue& got) {
    throw JavaException("java.lang.NoSuchMethodError: '" + method + "' returns " + JavaTypeName(got) +
                        ", not " + expected);
}
}  // namespace java_detail

JavaValue AndroidJavaObject::Invoke(const std::string& method, JavaArgs args) const {
    if (!m_Object) throw NullReferenceError("Java call '" + method + "' on a null object");
    return m_Object->Invoke(method, args);
}

AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : m_Class(JavaClassRegistry::Find(className)) {
    // Checked once here, so the other methods can use m_Class without a test.
    if (!m_Class) throw JavaException("java.lang.ClassNotFoundException: " + className);
}

}  // namespace pellora
