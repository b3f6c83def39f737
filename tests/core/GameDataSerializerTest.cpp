/*
 * Checks the conversion between a game record and its binary stream, in both directions. Known
 * bytes pin the written form, a small builder produces valid streams laid out differently, and a
 * table of patched copies covers damaged ones. The reader has to find members by name and arrays
 * by id rather than by position. Whatever is wrong with the input, it must answer with a
 * FormatError, never with another exception or a partly filled record. The offsets used for
 * patching are sums along the known stream, so they must change together with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GoldenGameData.h"
#include "core/serialization/GameDataSerializer.h"
#include "core/serialization/NrbfWriter.h"
#include "platform/engine/Errors.h"

namespace pellora {
namespace {

using test::Bytes;
using test::GoldenDefaults;

// The same values that the golden bytes encode; the two have to be changed together.
GameData Defaults() {
    GameData data;
    data.SetIsFirstGame(false);
    data.SetIsMusicOn(true);
    data.SetBestScoreArr(std::vector<std::int32_t>{0, 0, 0});
    data.SetSelectSkin(0);
    data.SetSkinUnlocked(std::vector<bool>{true, false, false});
    data.SetDiamondCount(10);
    return data;
}

// Each direction is compared with fixed bytes. A round trip alone would not notice a mistake made
// in the same way by writer and reader.
TEST(GameDataSerializer, WritesTheFormattersBytesAndReadsThemBack) {
    EXPECT_EQ(GameDataSerializer::Serialize(Defaults()), GoldenDefaults());
    EXPECT_EQ(GameDataSerializer::Deserialize(GoldenDefaults()), Defaults());
}

TEST(GameDataSerializer, RoundTripsAbsentArraysNegativeAndLargeValues) {
    GameData data;
    data.SetIsFirstGame(true);
    data.SetSelectSkin(-5);
    data.SetDiamondCount(INT32_MIN);
    // An empty array is set while the score array is never set at all, so the comparison below
    // also proves that the two states stay distinct. The second half swaps them round.
    data.SetSkinUnlocked(std::vector<bool>{});
    const Bytes bytes = GameDataSerializer::Serialize(data);
    EXPECT_EQ(GameDataSerializer::Deserialize(bytes), data);

    data.SetBestScoreArr(std::vector<std::int32_t>{INT32_MAX, -1, 50, 20, 30});
    data.SetSkinUnlocked(std::nullopt);
    data.SetIsMusicOn(true);
    EXPECT_EQ(GameDataSerializer::Deserialize(GameDataSerializer::Serialize(data)), data);
}

// Builds streams that differ from ours in ids, library, member order and array records.
struct StreamBuilder {
    NrbfWriter w;
    // Record type 0 with the root id, the header id -1 and format version 1.0; root must be the id
    // of the class record.
    void Header(std::int32_t root) {
        w.WriteByte(0);
        w.WriteInt32(root);
        w.WriteInt32(-1);
        w.WriteInt32(1);
        w.WriteInt32(0);
    }
    void Library(std::int32_t id, std::string_view name) {
        w.WriteByte(12);
        w.WriteInt32(id);
        w.WriteString(name);
    }
    // Record type 15: id, length, element type 8 for Int32, then the values without any
    // separators.
    void IntArray(std::int32_t id, std::vector<std::int32_t> values) {
        w.WriteByte(15);
        w.WriteInt32(id);
        w.WriteInt32(static_cast<std::int32_t>(values.size()));
        w.WriteByte(8);
        for (auto v : values) w.WriteInt32(v);
    }
    // Stands in for a member's value and names an array record by id, which may come later in the
    // stream.
    void Ref(std::int32_t id) {
        w.WriteByte(9);
        w.WriteInt32(id);
    }
};

TEST(GameDataSerializer, ReadsStreamsWithOtherIdsLibrariesAndOrder) {
    StreamBuilder s;
    s.Header(7);
    s.Library(9, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Record type 5 describes a class with its member names, their types and its library; the id 7
    // matches the root given in the header.
    s.w.WriteByte(5);
    s.w.WriteInt32(7);
    s.w.WriteString("GameData");
    s.w.WriteInt32(6);
    // Members in another order: diamondCount, skinUnlocked, isMusicOn, bestScoreArr, selectSkin, isFirstGame.
    for (auto name :
         {"diamondCount", "skinUnlocked", "isMusicOn", "bestScoreArr", "selectSkin", "isFirstGame"}) {
        s.w.WriteString(name);
    }
    // The two lines are read in columns, one per member. The first says primitive (0) or array of
    // primitives (7), the second Int32 (8) or Boolean (1), so skinUnlocked is 7 and 1 and
    // bestScoreArr is 7 and 8.
    for (std::uint8_t t : {0, 7, 0, 7, 0, 0}) s.w.WriteByte(t);
    for (std::uint8_t t : {8, 1, 1, 8, 8, 1}) s.w.WriteByte(t);
    // The library id, which has to match the library record written above.
    s.w.WriteInt32(9);
    s.w.WriteInt32(10);  // diamondCount
    // skinUnlocked inline, as a BinaryArray of rank 1 with a zero lower bound.
    s.w.WriteByte(7);
    s.w.WriteInt32(40);
    s.w.WriteByte(3);  // single, with offsets
    s.w.WriteInt32(1);
    s.w.WriteInt32(3);
    s.w.WriteInt32(0);
    s.w.WriteByte(0);                                   // primitive elements
    s.w.WriteByte(1);                                   // Boolean
    for (std::uint8_t b : {2, 0, 0}) s.w.WriteByte(b);  // any non-zero byte is true
    s.w.WriteBool(true);                                // isMusicOn
    s.Ref(-30);         // bestScoreArr, defined after an unrelated library record
    s.w.WriteInt32(0);  // selectSkin
    s.w.WriteBool(false);
    s.Library(11, "Other");
    s.IntArray(-30, {0, 0, 0});
    // Record type 11 ends the message; without it the stream is incomplete.
    s.w.WriteByte(11);
    EXPECT_EQ(GameDataSerializer::Deserialize(s.w.Bytes()), Defaults());
}

TEST(GameDataSerializer, RejectsARecordOfAnotherClass) {
    Bytes bytes = GoldenDefaults();
    // Same length, other name: "GameDatb".
    const std::size_t at = 17 + 6 + 62 + 6 + 7;
    ASSERT_EQ(bytes[at], 'a');
    bytes[at] = 'b';
    try {
        GameDataSerializer::Deserialize(bytes);
        FAIL() << "accepted another class";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("'GameDatb'"), std::string::npos) << e.what();
    }
}

// Cuts the stream at each possible length, from no bytes at all to one byte short, so each read in
// the parser meets the end of input at some point.
TEST(GameDataSerializer, EveryTruncationIsAFormatError) {
    const Bytes golden = GoldenDefaults();
    for (std::size_t n = 0; n < golden.size(); ++n) {
        const Bytes prefix(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(GameDataSerializer::Deserialize(prefix), FormatError) << "prefix of " << n << " bytes";
    }
}

// Offsets into the golden stream, for patching single fields.
constexpr std::size_t kHeaderMajor = 9;
constexpr std::size_t kClassStart = 17 + 6 + 62;
constexpr std::size_t kMemberCount = kClassStart + 6 + 8;
// After the four-byte count come the six names, each with one length byte in front: isFirstGame
// takes 12 bytes, isMusicOn 10, and so on. This gives offset 175.
constexpr std::size_t kBinaryTypes = kMemberCount + 4 + 12 + 10 + 13 + 11 + 13 + 13;
// Six type bytes, six primitive type bytes and the library id lie between, so the values start at
// 191.
constexpr std::size_t kValues = kBinaryTypes + 6 + 6 + 4;
// Past the two Boolean members and the reference's type byte: this offset, 194, is the id itself.
// kFlagRef likewise points at the id, after selectSkin and another type byte.
constexpr std::size_t kScoreRef = kValues + 2 + 1;
constexpr std::size_t kFlagRef = kScoreRef + 4 + 4 + 1;
constexpr std::size_t kScoreArray = kFlagRef + 4 + 4;

// Writes the value in little-endian order, as the format does: 99 becomes 63 00 00 00 in hex. The
// parameter is unsigned so that 0xFFFFFFFF can stand for -1.
void PutInt(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(GameDataSerializer, RejectsDamagedStreamsWithoutTrustingLengthsOrIds) {
    // Checks the whole chain of offsets at once: if one term were wrong, the array's type byte
    // would hardly be found here and the patches below would hit other fields.
    ASSERT_EQ(GoldenDefaults()[kScoreArray], 0x0F);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Each entry breaks one thing in an otherwise valid stream. In an array record the id follows
    // at +1 and the length at +5; the library id sits just before the values, and id 4 belongs to
    // the flag array.
    const std::vector<Case> cases = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"not a header", [](Bytes& b) { b[0] = 0x05; }},
        {"other version", [](Bytes& b) { PutInt(b, kHeaderMajor, 2); }},
        {"root id names no record", [](Bytes& b) { PutInt(b, 1, 3); }},
        {"huge array length", [](Bytes& b) { PutInt(b, kScoreArray + 5, 0x7FFFFFFF); }},
        {"negative array length", [](Bytes& b) { PutInt(b, kScoreArray + 5, 0xFFFFFFFF); }},
        {"huge member count", [](Bytes& b) { PutInt(b, kMemberCount, 0x7FFFFFFF); }},
        {"string length beyond the end", [](Bytes& b) { b[17 + 5] = 0xFF; }},
        {"endless string length",
         [](Bytes& b) {
             // Puts four bytes with the continuation bit set before the real length byte, 62.
             // Together they form a five-byte length that no longer fits into 32 bits.
             b.insert(b.begin() + 17 + 5, {0xFF, 0xFF, 0xFF, 0xFF});
         }},
        {"reference to an unknown id", [](Bytes& b) { PutInt(b, kScoreRef, 99); }},
        {"reference to the record itself", [](Bytes& b) { PutInt(b, kFlagRef, 1); }},
        {"reference to an array of the other type", [](Bytes& b) { PutInt(b, kScoreRef, 4); }},
        {"id defined twice", [](Bytes& b) { PutInt(b, kScoreArray + 1, 4); }},
        {"array id equal to the record's", [](Bytes& b) { PutInt(b, kScoreArray + 1, 1); }},
        {"member of another type", [](Bytes& b) { b[kBinaryTypes + 6 + 5] = 0x09; }},
        {"unknown member name", [](Bytes& b) { b[kMemberCount + 4 + 1] = 'X'; }},
        {"undefined library", [](Bytes& b) { PutInt(b, kValues - 4, 5); }},
        {"unknown record type", [](Bytes& b) { b[kScoreArray] = 0x63; }},
        {"no message end", [](Bytes& b) { b.pop_back(); }},
        {"a second record",
         [](Bytes& b) {
             // Copies the complete class record and inserts it before the final end byte, so the
             // stream stays well formed apart from the repeated record.
             Bytes again(b.begin() + kClassStart, b.begin() + kScoreArray);
             b.insert(b.end() - 1, again.begin(), again.end());
         }},
    };
    for (const Case& c : cases) {
        // Starts from a clean copy each time, so no case inherits the damage of the one before.
        Bytes bytes = GoldenDefaults();
        c.damage(bytes);
        EXPECT_THROW(GameDataSerializer::Deserialize(bytes), FormatError) << c.what;
    }
}

TEST(GameDataSerializer, ManyArrayRecordsAreRejectedNotCollected) {
    StreamBuilder s;
    s.Header(1);
    // Ten thousand empty arrays under distinct ids, none of which is the root id 1, with no class
    // record at all.
    for (int id = 100; id < 10100; ++id) s.IntArray(id, {});
    s.w.WriteByte(11);
    EXPECT_THROW(GameDataSerializer::Deserialize(s.w.Bytes()), FormatError);
}

}  // namespace
}  // namespace pellora
