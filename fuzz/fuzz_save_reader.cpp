// libFuzzer target for the save-file reader: any input must either be rejected with a FormatError or
// read into a record that writes and reads back to itself. Anything else (another exception, a crash,
// a sanitizer report, a huge allocation) is a finding.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/serialization/GameDataSerializer.h"
#include "platform/engine/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pellora::GameDataSerializer;
    pellora::GameData record;
    try {
        record = GameDataSerializer::Deserialize(std::span<const std::uint8_t>(data, size));
    } catch (const pellora::FormatError&) {
        return 0;
    }
    if (!(GameDataSerializer::Deserialize(GameDataSerializer::Serialize(record)) == record)) std::abort();
    return 0;
}
