#pragma once
// Values that cross into the Java runtime and back: null, boolean, int, long, string, long and int
// arrays, objects and runnables. A Java string can be null, so a null string is the null value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Errors.h"

namespace pellora {

class JavaObject;

// A java.lang.Runnable made from C++ code.
struct JavaRunnable {
    std::function<void()> run;
};

using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, std::vector<std::int64_t>,
                 std::vector<std::int32_t>, std::shared_ptr<JavaObject>, JavaRunnable>;
using JavaArgs = std::vector<JavaValue>;

// What a Java exception turns into on this side (a missing class or method, a wrong argument type,
// an error raised by the Java code itself).
class JavaException : public Exception {
public:
    using Exception::Exception;
};

// The type name of a value as a Java signature would name it ("int", "String", the class name).
std::string JavaTypeName(const JavaValue& value);
// A value written for a call record: strings as they are, numbers as digits, booleans as
// "true"/"false", null as "null", arrays as "[1,2]", an object as "<ClassName>", a runnable as
// "<runnable>".
std::string JavaRecordText(const JavaValue& value);

// Typed access to an argument list, raising JavaException on a missing argument or a wrong type.
class JavaArgReader {
public:
    JavaArgReader(const std::string& method, const JavaArgs& args) : m_Method(method), m_Args(args) {}
    void ExpectCount(size_t count) const;
    std::string String(size_t index) const;  // a null string reads as ""
    bool IsNull(size_t index) const;
    std::int32_t Int(size_t index) const;
    std::int64_t Long(size_t index) const;
    bool Bool(size_t index) const;
    std::shared_ptr<JavaObject> Object(size_t index) const;  // may be null
    const JavaRunnable& Runnable(size_t index) const;

private:
    const JavaValue& At(size_t index) const;
    [[noreturn]] void WrongType(size_t index, const char* expected) const;
    const std::string& m_Method;
    const JavaArgs& m_Args;
};

}  // namespace pellora
