/*
 * Describes Java values as text and reads them out of argument lists with strict types.
 * JavaTypeName names the type a value has, for error messages, while JavaRecordText writes the
 * value itself. The reader's typed methods fetch through At, which throws when the argument is
 * missing, and end in WrongType when the value held has another type. Both errors are worded as a
 * NoSuchMethodError.
 */
#include "platform/android/JavaValue.h"

#include "platform/android/JavaObject.h"

namespace pellora {

namespace {
template <typename T>
std::string JoinArray(const std::vector<T>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Joins several lambdas into one object, so that std::visit picks one by the type held. A type
// added to JavaValue needs its own lambda in both visits below.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

std::string JavaTypeName(const JavaValue& value) {
    // The lambdas spell out std::string because std::visit needs the same return type from each; a
    // bare literal would give const char*.
    return std::visit(Overloaded{[](std::monostate) -> std::string { return "null"; },
                                 [](bool) -> std::string { return "boolean"; },
                                 [](std::int32_t) -> std::string { return "int"; },
                                 [](std::int64_t) -> std::string { return "long"; },
                                 [](const std::string&) -> std::string { return "String"; },
                                 [](const std::vector<std::int64_t>&) -> std::string { return "long[]"; },
                                 [](const std::vector<std::int32_t>&) -> std::string { return "int[]"; },
                                 [](const std::shared_ptr<JavaObject>& o) -> std::string {
                                     return o ? o->className() : std::string("null");
                                 },
                                 [](const JavaRunnable&) -> std::string { return "java.lang.Runnable"; }},
                      value);
}

// Strings are written without quotes, so a null and the string "null" read the same. Objects show
// only their class, so two of one class cannot be told apart.
std::string JavaRecordText(const JavaValue& value) {
    return std::visit(
        Overloaded{[](std::monostate) -> std::string { return "null"; },
                   [](bool b) -> std::string { return b ? "true" : "false"; },
                   [](std::int32_t i) { return std::to_string(i); },
                   [](std::int64_t l) { return std::to_string(l); }, [](const std::string& s) { return s; },
                   [](const std::vector<std::int64_t>& a) { return JoinArray(a); },
                   [](const std::vector<std::int32_t>& a) { return JoinArray(a); },
                   [](const std::shared_ptr<JavaObject>& o) -> std::string {
                       return o ? "<" + o->className() + ">" : std::string("null");
                   },
                   [](const JavaRunnable&) -> std::string { return "<runnable>"; }},
        value);
}

void JavaArgReader::ExpectCount(size_t count) const {
    if (m_Args.size() != count)
        throw JavaException("java.lang.NoSuchMethodError: '" + m_Method + "' takes " + std::to_string(count) +
                            " arguments, got " + std::to_string(m_Args.size()));
}

const JavaValue& JavaArgReader::At(size_t index) const {
    // Indexes start at 0 but messages count from 1: a missing index 2 is reported as argument 3.
    if (index >= m_Args.size())
        throw JavaException("java.lang.NoSuchMethodError: '" + m_Method + "' is missing argument " +
                            std::to_string(index + 1));
    return m_Args[index];
}

// Reads the argument without a bounds check, so the caller must have passed the index through At
// first.
void JavaArgReader::WrongType(size_t index, const char* expected) const {
    throw JavaException("java.lang.NoSuchMethodError: '" + m_Method + "' argument " +
                        std::to_string(index + 1) + " must be " + expected + ", got " +
                        JavaTypeName(m_Args[index]));
}

std::string JavaArgReader::String(size_t index) const {
    const JavaValue& v = At(index);
    // A null String comes back as an empty string; a caller that must tell them apart needs
    // IsNull.
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    WrongType(index, "String");
}

bool JavaArgReader::IsNull(size_t index) const {
    const JavaValue& v = At(index);
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (const auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v)) return !*o;
    return false;
}

// Null is refused, and a long is not narrowed even when its value would fit.
std::int32_t JavaArgReader::Int(size_t index) const {
    if (const auto* i = std::get_if<std::int32_t>(&At(index))) return *i;
    WrongType(index, "int");
}

// An int is not widened as Java would do, so even a small number such as 50 must be held as an
// int64.
std::int64_t JavaArgReader::Long(size_t index) const {
    if (const auto* l = std::get_if<std::int64_t>(&At(index))) return *l;
    WrongType(index, "long");
}

bool JavaArgReader::Bool(size_t index) const {
    if (const auto* b = std::get_if<bool>(&At(index))) return *b;
    WrongType(index, "boolean");
}

// Both forms of null, no value and an empty object pointer, come back as a null pointer without an
// error.
std::shared_ptr<JavaObject> JavaArgReader::Object(size_t index) const {
    const JavaValue& v = At(index);
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    if (const auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v)) return *o;
    WrongType(index, "an object");
}

// The reference points into the reader's argument list and must not outlive it.
const JavaRunnable& JavaArgReader::Runnable(size_t index) const {
    if (const auto* r = std::get_if<JavaRunnable>(&At(index))) return *r;
    WrongType(index, "java.lang.Runnable");
}

}  // namespace pellora
