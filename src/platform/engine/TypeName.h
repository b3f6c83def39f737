#pragma once
// Readable type names, as error messages and helpers print them: "int", "string", "CallBack<int>".
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace pellora {

// Demangled name of a type with namespaces dropped ("pellora::gameplay::Player" -> "Player").
std::string ReadableTypeName(const std::type_info& type);

template <typename T>
struct TypeNameOf {
    static std::string Get() { return ReadableTypeName(typeid(T)); }
};

#define PELLORA_TYPE_NAME(T, text)                     \
    template <>                                        \
    struct TypeNameOf<T> {                             \
        static std::string Get() { return text; }      \
    };

PELLORA_TYPE_NAME(bool, "bool")
PELLORA_TYPE_NAME(char, "char")
PELLORA_TYPE_NAME(std::int8_t, "sbyte")
PELLORA_TYPE_NAME(std::uint8_t, "byte")
PELLORA_TYPE_NAME(std::int16_t, "short")
PELLORA_TYPE_NAME(std::uint16_t, "ushort")
PELLORA_TYPE_NAME(int, "int")
PELLORA_TYPE_NAME(unsigned, "uint")
PELLORA_TYPE_NAME(long, "long")
PELLORA_TYPE_NAME(unsigned long, "ulong")
PELLORA_TYPE_NAME(long long, "long")
PELLORA_TYPE_NAME(unsigned long long, "ulong")
PELLORA_TYPE_NAME(float, "float")
PELLORA_TYPE_NAME(double, "double")
PELLORA_TYPE_NAME(std::string, "string")
PELLORA_TYPE_NAME(void, "void")

template <typename T>
struct TypeNameOf<std::vector<T>> {
    static std::string Get() { return "List<" + TypeNameOf<T>::Get() + ">"; }
};

// Strips references and cv-qualifiers, so TypeName<const std::string&>() is "string".
template <typename T>
std::string TypeName() {
    return TypeNameOf<std::remove_cvref_t<T>>::Get();
}

// "A, B, C" for a pack.
template <typename... Ts>
std::string TypeNameList() {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + TypeName<Ts>()), ...);
    return out;
}

}  // namespace pellora
