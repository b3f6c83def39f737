#pragma once
// A compiled gettext catalog (.mo), checked by MoFile, read into a table of source string ->
// translation. A general gettext library would bring Boost and ICU into the program (and into the
// browser's download) for what is a table lookup: the interface uses neither contexts nor plural
// forms.
// Both byte orders; a file that is cut short or points outside itself is refused.
#include <string>
#include <string_view>
#include <unordered_map>

namespace pellora {

class MoTable {
public:
    // Throws FormatError when the bytes are not a well-formed catalog.
    static MoTable Parse(std::string_view bytes);
    // The translation of `source`, or null (the empty source string, the header, is never found).
    const std::string* Find(std::string_view source) const;
    std::size_t size() const { return m_Entries.size(); }

private:
    std::unordered_map<std::string, std::string> m_Entries;
};

}  // namespace pellora
