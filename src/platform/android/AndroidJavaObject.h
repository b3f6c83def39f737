#pragma once
// Handles on Java objects and classes, as game code uses them:
//   AndroidJavaClass player(PlayerClass::kName);
//   AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
//   int flavors = activity.Call<int>("getFlavors");
//   activity.Call("share", json);
// Arguments convert from std::string / const char* / std::optional<std::string> / nullptr (a null
// string), bool, int (Java int), std::int64_t (Java long), int and long arrays, AndroidJavaObject
// and JavaRunnable. A result of the wrong type, an unknown name or a call on a null object raise
// JavaException (the last NullReferenceError).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/android/JavaObject.h"

namespace pellora {

class AndroidJavaObject;

namespace java_detail {
inline JavaValue ToJava(const std::string& s) {
    return s;
}
inline JavaValue ToJava(const char* s) {
    return s ? JavaValue(std::string(s)) : JavaValue();
}
inline JavaValue ToJava(const std::optional<std::string>& s) {
    return s ? JavaValue(*s) : JavaValue();
}
inline JavaValue ToJava(std::nullptr_t) {
    return {};
}
inline JavaValue ToJava(bool b) {
    return b;
}
inline JavaValue ToJava(std::int32_t i) {
    return i;
}
inline JavaValue ToJava(std::int64_t l) {
    return l;
}
inline JavaValue ToJava(const std::vector<std::int64_t>& a) {
    return a;
}
inline JavaValue ToJava(const std::vector<std::int32_t>& a) {
    return a;
}
inline JavaValue ToJava(const JavaRunnable& r) {
    return r;
}
JavaValue ToJava(const AndroidJavaObject& o);

template <typename R>
R FromJava(JavaValue value, const std::string& method);
}  // namespace java_detail

class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaObject> object) : m_Object(std::move(object)) {}

    bool IsNull() const { return !m_Object; }
    const std::shared_ptr<JavaObject>& object() const { return m_Object; }
    std::string className() const { return m_Object ? m_Object->className() : std::string(); }

    template <typename R = void, typename... A>
    R Call(const std::string& method, A&&... args) const {
        return java_detail::FromJava<R>(Invoke(method, {java_detail::ToJava(std::forward<A>(args))...}),
                                        method);
    }

private:
    JavaValue Invoke(const std::string& method, JavaArgs args) const;
    std::shared_ptr<JavaObject> m_Object;
};

class AndroidJavaClass {
public:
    // Raises JavaException (java.lang.ClassNotFoundException) when no such class exists.
    explicit AndroidJavaClass(const std::string& className);

    const std::string& name() const { return m_Class->name(); }

    template <typename R>
    R GetStatic(const std::string& field) const {
        return java_detail::FromJava<R>(m_Class->GetStatic(field), field);
    }
    template <typename R = void, typename... A>
    R CallStatic(const std::string& method, A&&... args) const {
        return java_detail::FromJava<R>(
            m_Class->InvokeStatic(method, {java_detail::ToJava(std::forward<A>(args))...}), method);
    }

private:
    std::shared_ptr<JavaClass> m_Class;
};

namespace java_detail {
[[noreturn]] void WrongResult(const std::string& method, const char* expected, const JavaValue& got);

template <typename R>
R FromJava(JavaValue value, const std::string& method) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
        if (std::holds_alternative<std::monostate>(value)) return AndroidJavaObject();
        if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&value))
            return AndroidJavaObject(std::move(*o));
        WrongResult(method, "an object", value);
    } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
        if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
        if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
        WrongResult(method, "String", value);
    } else if constexpr (std::is_same_v<R, std::string>) {
        // A null Java string reads as "" where the caller asks for a plain string.
        if (std::holds_alternative<std::monostate>(value)) return std::string();
        if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
        WrongResult(method, "String", value);
    } else if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, std::int32_t> ||
                         std::is_same_v<R, std::int64_t>) {
        if (auto* v = std::get_if<R>(&value)) return *v;
        WrongResult(method,
                    std::is_same_v<R, bool>           ? "boolean"
                    : std::is_same_v<R, std::int32_t> ? "int"
                                                      : "long",
                    value);
    } else {
        static_assert(!sizeof(R*), "no Java conversion for this result type");
    }
}
}  // namespace java_detail

}  // namespace pellora
