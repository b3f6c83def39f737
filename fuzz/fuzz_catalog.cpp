// libFuzzer target for message catalogs: any input is either refused by the check or read by the
// catalog reader, and looked up in (plural forms included), without a crash, a sanitizer report or
// a huge allocation.
#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>
#include <cstdint>
#include <locale>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/locale/MoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    if (!pellora::MoFile::Check(bytes).empty()) return 0;
    namespace gettext = boost::locale::gnu_gettext;
    gettext::messages_info info;
    info.language = "en";
    info.encoding = "UTF-8";
    info.paths.push_back("/catalogs");
    info.domains.emplace_back("pellora/UTF-8");
    const std::vector<char> file(bytes.begin(), bytes.end());
    bool served = false;
    info.callback = [&](const std::string&, const std::string&) {
        if (served) return std::vector<char>();
        served = true;
        return file;
    };
    try {
        const std::locale locale(std::locale::classic(), gettext::create_messages_facet<char>(info));
        const auto& facet = std::use_facet<boost::locale::message_format<char>>(locale);
        for (const char* id : {"Log in", "Game Over", "x", ""}) {
            facet.get(0, nullptr, id);
            for (int n : {0, 1, 2, 11, 101, -1}) facet.get(0, nullptr, id, n);
        }
    } catch (const std::exception&) {
        // A catalog the reader refuses (an unknown charset, say) is refused, not a finding.
    }
    return 0;
}
