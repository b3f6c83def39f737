// libFuzzer target for message catalogs: any input is either refused by the check or read by the
// catalog reader, and looked up in, without a crash, a sanitizer report or a huge allocation.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/locale/MoFile.h"
#include "platform/locale/MoTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    if (!pellora::MoFile::Check(bytes).empty()) return 0;
    try {
        const pellora::MoTable table = pellora::MoTable::Parse(std::string_view(bytes.data(), bytes.size()));
        for (const char* id : {"Log in", "Game Over", "x", ""}) table.Find(id);
    } catch (const std::exception&) {
        // A catalog the reader refuses is refused, not a finding.
    }
    return 0;
}
