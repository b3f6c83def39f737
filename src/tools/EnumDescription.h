#pragma once
// A declarative member table for an enumeration, written once next to the enum:
//
//   enum class Fruit { Apple = 1, Pear = 2 };
//   PELLORA_ENUM_DESCRIPTION(Fruit,
//       {Fruit::Apple, "Apple", "苹果"},
//       {Fruit::Pear, "Pear"})          // no description
//
// The macro must stand in the enum's own namespace (found by argument-dependent lookup), so enums
// of any namespace, including ones nested in classes, can be described. EnumUtil reads the table.
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace pellora {

template <typename E>
struct EnumMember {
    E value;
    std::string_view name;
    std::optional<std::string_view> description{};  // absent when the member has none
};

// True for enumerations that have a member table.
template <typename E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { PelloraEnumMembers(e) } -> std::same_as<std::span<const EnumMember<E>>>;
};

template <DescribedEnum E>
struct EnumDescription {
    // The members in the order the table lists them.
    static std::span<const EnumMember<E>> Members() { return PelloraEnumMembers(E{}); }
};

}  // namespace pellora

#define PELLORA_ENUM_DESCRIPTION(E, ...)                                                      \
    [[maybe_unused]] inline std::span<const ::pellora::EnumMember<E>> PelloraEnumMembers(E) { \
        static constexpr ::pellora::EnumMember<E> members[] = {__VA_ARGS__};                  \
        return members;                                                                       \
    }
