/*
 * Checks how enums registered with PELLORA_ENUM_DESCRIPTION are looked up one value at a time and
 * turned into a whole map. GetDescription yields an optional text, and EnumToDictionary keys a map
 * by each value's number as an int and fills it with what a callback returns. Name connects the
 * two, since it serves as that callback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Errors.h"
#include "tools/EnumUtil.h"

namespace pellora {
namespace {

// Listed out of value order, with a negative value, to show the dictionary sorts by value.
enum class Fruit { Pear = 2, Apple = 1, Plum = -3 };
// The third item is the description and may be left out. Pear has none, while Plum has an empty
// one, and the lookups tell these two apart.
PELLORA_ENUM_DESCRIPTION(Fruit, {Fruit::Pear, "Pear"}, {Fruit::Apple, "Apple", "苹果"},
                         {Fruit::Plum, "Plum", ""})

enum class Twins { First = 1, Second = 1 };
// Both names stand for 1, so the second would need a key that is already in the map.
PELLORA_ENUM_DESCRIPTION(Twins, {Twins::First, "First"}, {Twins::Second, "Second"})

enum class Huge : std::int64_t { Small = 1, Big = 1LL << 40 };
// 1LL << 40 does not fit a 32-bit int key, which is what provokes OverflowError below.
PELLORA_ENUM_DESCRIPTION(Huge, {Huge::Small, "Small"}, {Huge::Big, "Big"})

struct Holder {
    enum Kind : char { KindA = 'a', KindB = 'b' };
};
PELLORA_ENUM_DESCRIPTION(Holder::Kind, {Holder::KindA, "KindA", "first"}, {Holder::KindB, "KindB"})

std::string Name(Fruit f) {
    // Passing true lets the name stand in for an absent description, so a registered value yields
    // text. An unregistered one such as 99 gives an empty optional, which must not be
    // dereferenced.
    return *EnumUtil::GetDescription(f, true);
}

TEST(EnumUtilGetDescription, DescriptionThenNameThenNothing) {
    struct Case {
        Fruit value;
        bool nameInstead;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {Fruit::Apple, true, "苹果"},
        {Fruit::Apple, false, "苹果"},
        {Fruit::Pear, true, "Pear"},
        {Fruit::Pear, false, std::nullopt},
        {Fruit::Plum, false, ""},  // an empty description is still a description
        {static_cast<Fruit>(99), true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnumUtil::GetDescription(c.value, c.nameInstead), c.text) << static_cast<int>(c.value);
    EXPECT_EQ(EnumUtil::GetDescription(Holder::KindA, false), "first");
    EXPECT_EQ(EnumUtil::GetDescription(Holder::KindB, true), "KindB");
}

TEST(EnumUtilEnumToDictionary, MapsEveryValueInValueOrder) {
    auto dict = EnumUtil::EnumToDictionary<Fruit>(Name);
    EXPECT_EQ(dict, (std::map<int, std::string>{{-3, ""}, {1, "苹果"}, {2, "Pear"}}));
    auto kinds = EnumUtil::EnumToDictionary<Holder::Kind>(
        [](Holder::Kind k) { return EnumUtil::GetDescription(k, true).value(); });
    EXPECT_EQ(kinds, (std::map<int, std::string>{{'a', "first"}, {'b', "KindB"}}));
}

TEST(EnumUtilEnumToDictionary, Errors) {
    try {
        // int compiles here; that it is no enum is reported at run time through the exception.
        EnumUtil::EnumToDictionary<int>([](int) { return std::string(); });
        ADD_FAILURE();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "传入的参数必须是枚举类型！");
        EXPECT_EQ(e.ParamName(), "enumType");
    }
    EXPECT_THROW(EnumUtil::EnumToDictionary<Twins>([](Twins) { return std::string(); }), DuplicateKeyError);
    EXPECT_THROW(EnumUtil::EnumToDictionary<Huge>([](Huge) { return std::string(); }), OverflowError);
    EXPECT_THROW(EnumUtil::EnumToDictionary<Fruit>(nullptr), ArgumentNullError);
}

}  // namespace
}  // namespace pellora
