#pragma once
// The Java side of the interop, written in C++: objects with instance methods and classes with
// static fields and static methods, all reached by name. Unknown names raise JavaException, as a
// NoSuchMethodError or NoSuchFieldError would.
#include <memory>
#include <string>

#include "platform/android/JavaValue.h"

namespace pellora {

class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    explicit JavaObject(std::string className) : m_ClassName(std::move(className)) {}
    virtual ~JavaObject() = default;

    const std::string& className() const { return m_ClassName; }
    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);

protected:
    [[noreturn]] void NoSuchMethod(const std::string& method) const;

private:
    std::string m_ClassName;
};

class JavaClass {
public:
    explicit JavaClass(std::string name) : m_Name(std::move(name)) {}
    virtual ~JavaClass() = default;

    const std::string& name() const { return m_Name; }
    virtual JavaValue GetStatic(const std::string& field);
    virtual JavaValue InvokeStatic(const std::string& method, const JavaArgs& args);

protected:
    [[noreturn]] void NoSuchMethod(const std::string& method) const;

private:
    std::string m_Name;
};

}  // namespace pellora
