#pragma once
// Reads JSON from outside the program with a limit on nesting. The reader itself keeps its own
// stack, but everything that walks a value afterwards (printing it, comparing it) recurses once
// per level, so a reply of a few hundred thousand brackets would overflow the stack there.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pellora {

class BoundedJson {
public:
    // Objects and arrays inside one another, the outermost counting as one.
    static constexpr int kMaxDepth = 32;

    // The value, or a discarded value (is_discarded()) when `text` is not JSON or nests deeper than
    // `maxDepth`; `error` (if given) then says which.
    static nlohmann::json Parse(std::string_view text, int maxDepth = kMaxDepth,
                                std::string* error = nullptr);
};

}  // namespace pellora
