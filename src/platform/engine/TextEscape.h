#pragma once
// Makes outside text safe to quote in a message: control characters (C0, DEL and C1) and bytes that
// are not UTF-8 are written as escapes ("\n", "\t", "\x1B", "\u009B"), so a quoted name can neither
// break a message into several lines nor send commands to the terminal. Other text, backslashes
// included, is kept as it is, so escaping twice changes nothing.
#include <string>
#include <string_view>

namespace pellora {

class TextEscape {
public:
    static std::string Controls(std::string_view text);
};

}  // namespace pellora
