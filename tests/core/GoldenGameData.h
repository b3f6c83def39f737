#pragma once
// The save file of a first run with three skins, laid out by hand as a binary formatter writes it.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace pellora::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The first-run record with three skins, as a binary formatter lays it out, byte by byte.
inline Bytes GoldenDefaults() {
    return Concat({
        // Serialization header: record type 0, root id 1, header id -1, version 1.0.
        {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
         0x00},
        // Binary library: record type 12, library id 2, name of 62 (0x3E) bytes.
        {0x0C, 0x02, 0x00, 0x00, 0x00, 0x3E},
        Text("Pellora, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
        // Class with members and types: record type 5, object id 1, name "GameData" (8 bytes).
        {0x05, 0x01, 0x00, 0x00, 0x00, 0x08},
        Text("GameData"),
        // Member count 6, then the six member names, each with a one-byte length.
        {0x06, 0x00, 0x00, 0x00},
        {0x0B},
        Text("isFirstGame"),
        {0x09},
        Text("isMusicOn"),
        {0x0C},
        Text("bestScoreArr"),
        {0x0A},
        Text("selectSkin"),
        {0x0C},
        Text("skinUnlocked"),
        {0x0C},
        Text("diamondCount"),
        // Binary types: primitive (0), primitive (0), primitive array (7), primitive, primitive array,
        // primitive.
        {0x00, 0x00, 0x07, 0x00, 0x07, 0x00},
        // Their primitive types: Boolean (1), Boolean, Int32 (8), Int32, Boolean, Int32.
        {0x01, 0x01, 0x08, 0x08, 0x01, 0x08},
        // Library id 2.
        {0x02, 0x00, 0x00, 0x00},
        // Values: isFirstGame false, isMusicOn true.
        {0x00, 0x01},
        // bestScoreArr: member reference (9) to object 3.
        {0x09, 0x03, 0x00, 0x00, 0x00},
        // selectSkin 0.
        {0x00, 0x00, 0x00, 0x00},
        // skinUnlocked: member reference to object 4.
        {0x09, 0x04, 0x00, 0x00, 0x00},
        // diamondCount 10.
        {0x0A, 0x00, 0x00, 0x00},
        // Array of a single primitive (15): object 3, length 3, Int32, three zeros.
        {0x0F, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x08},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        // Array of a single primitive: object 4, length 3, Boolean, true false false.
        {0x0F, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00},
        // Message end (11).
        {0x0B},
    });
}

}  // namespace pellora::test
