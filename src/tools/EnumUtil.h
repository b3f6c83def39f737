#pragma once
// Lists enumerations through their member tables (see EnumDescription.h).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Errors.h"
#include "tools/EnumDescription.h"

namespace pellora {

class EnumUtil {
public:
    // The member's description; else its name when nameInstead is set; else nothing. A value that
    // names no member gives nothing.
    template <DescribedEnum E>
    static std::optional<std::string> GetDescription(E value, bool nameInstead) {
        for (const auto& member : EnumDescription<E>::Members()) {
            if (member.value != value) continue;
            if (member.description) return std::string(*member.description);
            if (nameInstead) return std::string(member.name);
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Every member's value (as a 32-bit integer) mapped to getText(value), taken in value order.
    // A type that is not an enumeration is an argument error, as is a missing getText; two members
    // with one value are a duplicate key; a value outside the 32-bit range overflows.
    template <typename T>
    static std::map<int, std::string> EnumToDictionary(const std::function<std::string(T)>& getText) {
        if constexpr (!std::is_enum_v<T>) {
            throw ArgumentError("传入的参数必须是枚举类型！", "enumType");
        } else {
            static_assert(DescribedEnum<T>, "the enumeration needs a PELLORA_ENUM_DESCRIPTION table");
            if (!getText) throw ArgumentNullError("Value cannot be null.", "getText");
            using U = std::underlying_type_t<T>;
            std::vector<T> values;
            for (const auto& member : EnumDescription<T>::Members()) values.push_back(member.value);
            std::stable_sort(values.begin(), values.end(),
                             [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
            std::map<int, std::string> out;
            for (T value : values) {
                int key = ToInt32(static_cast<U>(value));
                if (out.contains(key))
                    throw DuplicateKeyError("An item with the same key has already been added. Key: " +
                                            std::to_string(key));
                out.emplace(key, getText(value));
            }
            return out;
        }
    }

private:
    template <typename U>
    static int ToInt32(U value) {
        // Widen first: in_range takes no character types, which enums may use underneath.
        using Wide = std::conditional_t<std::is_signed_v<U>, long long, unsigned long long>;
        if (!std::in_range<int>(static_cast<Wide>(value)))
            throw OverflowError("Value was either too large or too small for an Int32.");
        return static_cast<int>(value);
    }
};

}  // namespace pellora
