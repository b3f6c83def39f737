/*
 * Converts a GameData record to and from a .NET binary object stream (NRBF). Serialize writes one
 * fixed layout: header, library, class record with its six values, then the arrays that are
 * present, then the end mark. Deserialize hands the bytes to a StreamParser, which accepts more
 * layouts than that: members in another order, arrays inline or in separate records, and several
 * ways to write null. Array members are first kept as ids and joined to their arrays only at the
 * end mark, because an array may come after the class record. Input that does not fit raises
 * FormatError.
 */
#include "core/serialization/GameDataSerializer.h"

#include <array>
#include <map>
#include <set>
#include <string>

#include "core/serialization/NrbfFormat.h"
#include "core/serialization/NrbfReader.h"
#include "core/serialization/NrbfWriter.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {

using RT = NrbfRecordType;
using BT = NrbfBinaryType;
using PT = NrbfPrimitiveType;

// The values index kMembers, so both must keep the same order. kMemberCount comes last and
// therefore equals the number of members, 6.
enum Member { IsFirstGame, IsMusicOn, BestScoreArr, SelectSkin, SkinUnlocked, DiamondCount, kMemberCount };

// What the class record states about one member. For an array member primitiveType is the type of
// its elements, which Resolve compares with the array actually found.
struct MemberLayout {
    std::string_view name;
    BT binaryType;
    PT primitiveType;
};

// Declaration order of GameData, which is also the order a formatter writes them in.
constexpr std::array<MemberLayout, kMemberCount> kMembers = {{
    {"isFirstGame", BT::Primitive, PT::Boolean},
    {"isMusicOn", BT::Primitive, PT::Boolean},
    {"bestScoreArr", BT::PrimitiveArray, PT::Int32},
    {"selectSkin", BT::Primitive, PT::Int32},
    {"skinUnlocked", BT::PrimitiveArray, PT::Boolean},
    {"diamondCount", BT::Primitive, PT::Int32},
}};

constexpr std::string_view kClassName = "GameData";
// Written both in the header and in the class record. The two must agree, since Finish refuses a
// stream whose root id is not the class record's id.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// A GameData stream holds one record and at most two arrays; anything far beyond that is not one of ours.
constexpr std::size_t kMaxObjects = 16;
// Bounds the set of library ids; the sixteenth library is still accepted and the seventeenth
// refused.
constexpr std::size_t kMaxLibraries = 16;

// Brings the format's enums down to the raw byte that is written to, or compared with, the stream.
std::uint8_t Byte(auto value) {
    return static_cast<std::uint8_t>(value);
}

// Writes id, length, element type and values, in the order ReadArraySinglePrimitive and
// ReadElements take them back. Element types other than bool are written as Int32.
template <typename T>
void WriteArray(NrbfWriter& out, std::int32_t id, const std::vector<T>& values) {
    out.WriteRecordType(RT::ArraySinglePrimitive);
    out.WriteInt32(id);
    out.WriteInt32(static_cast<std::int32_t>(values.size()));
    if constexpr (std::is_same_v<T, bool>) {
        out.WriteByte(Byte(PT::Boolean));
        for (bool v : values) out.WriteBool(v);
    } else {
        out.WriteByte(Byte(PT::Int32));
        for (std::int32_t v : values) out.WriteInt32(v);
    }
}

// Shortens names taken from the stream before they go into a message.
std::string QuotedName(const std::string& text) {
    // A name of 61 bytes is cut to its first 60 and gets three dots; one of exactly 60 is quoted
    // whole.
    constexpr std::size_t kMax = 60;
    return "'" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "'";
}

// An array object read from the stream. The type tells which vector was filled; the other stays
// empty.
struct ArrayValue {
    PT type;
    std::vector<std::int32_t> ints;
    std::vector<bool> flags;
};

// A member that holds an array: either null or the id of the array object.
struct ArraySlot {
    // A default slot means null, so the null records in ReadArraySlot can simply return an empty
    // initialiser.
    bool isNull = true;
    std::int32_t id = 0;
};

// Reads one stream from front to back, collecting ids, arrays and the class record on the way. The
// collected state is not reset, so each stream needs a parser of its own.
class StreamParser {
public:
    explicit StreamParser(std::span<const std::uint8_t> bytes) : m_In(bytes) {}

    GameData Parse() {
        ReadHeader();
        for (;;) {
            // Taken before the type byte is read, so that an error gives the position of that
            // byte.
            const std::size_t at = m_In.Position();
            const std::uint8_t type = m_In.ReadByte();
            switch (static_cast<RT>(type)) {
                case RT::BinaryLibrary:
                    ReadLibrary();
                    break;
                case RT::ClassWithMembersAndTypes:
                    // The flag says whether a library id follows the member types; the system
                    // class form has none.
                    ReadClass(true);
                    break;
                case RT::SystemClassWithMembersAndTypes:
                    ReadClass(false);
                    break;
                case RT::ArraySinglePrimitive:
                    // The returned id is not needed here: the array is already stored under it,
                    // and a member can refer to it from before or after this point.
                    ReadArraySinglePrimitive();
                    break;
                case RT::BinaryArray:
                    ReadBinaryArray();
                    break;
                case RT::MessageEnd:
                    // The end mark is the only way out of the loop without an exception; bytes
                    // behind it are not read.
                    return Finish();
                default:
                    throw Unexpected(type, at);
            }
        }
    }

private:
    static FormatError Unexpected(std::uint8_t type, std::size_t at) {
        return FormatError("unexpected record type " + std::to_string(type) + " at byte " +
                           std::to_string(at) + " of save data");
    }

    void ReadHeader() {
        if (m_In.ReadByte() != Byte(RT::SerializedStreamHeader)) {
            throw FormatError("save data does not start with a serialization header");
        }
        // Kept until Finish, since the record it should point to has not been read yet.
        m_RootId = m_In.ReadInt32();
        m_In.ReadInt32();  // header id: unused by plain object streams
        const std::int32_t major = m_In.ReadInt32();
        const std::int32_t minor = m_In.ReadInt32();
        if (major != 1 || minor != 0) {
            throw FormatError("unsupported serialization format version " + std::to_string(major) + "." +
                              std::to_string(minor));
        }
    }

    void ReadLibrary() {
        const std::int32_t id = m_In.ReadInt32();
        // Read all the same, to move past it to the next record.
        m_In.ReadString();  // the library's name does not identify the record
        if (m_Libraries.size() >= kMaxLibraries) throw FormatError("too many library records in save data");
        // Library ids have a set of their own, so a library and an object may carry the same
        // number.
        if (!m_Libraries.insert(id).second) {
            throw FormatError("library id " + std::to_string(id) + " is defined twice in save data");
        }
    }

    // The class record and the arrays share one set of ids. Refusing duplicates here is what lets
    // ReadElements store an array without checking whether the id is taken.
    void DefineObject(std::int32_t id) {
        if (id == 0) throw FormatError("object id 0 in save data");
        if (m_ObjectIds.size() >= kMaxObjects) throw FormatError("too many objects in save data");
        if (!m_ObjectIds.insert(id).second) {
            throw FormatError("object id " + std::to_string(id) + " is defined twice in save data");
        }
    }

    void ReadClass(bool withLibrary) {
        const std::int32_t id = m_In.ReadInt32();
        const std::string name = m_In.ReadString();
        if (name != kClassName) {
            throw FormatError("save data holds a record of class " + QuotedName(name) + ", not GameData");
        }
        // A second record would overwrite the values already read from the first.
        if (m_HaveClass) throw FormatError("save data holds more than one GameData record");
        DefineObject(id);
        m_HaveClass = true;
        m_ClassId = id;

        const std::int32_t count = m_In.ReadInt32();
        // Checked before the loops, which read exactly six entries into arrays of that size.
        if (count != kMemberCount) {
            throw FormatError("GameData record has " + std::to_string(count) + " members, expected 6");
        }
        // Stream position -> our member; formatters may order members differently.
        std::array<int, kMemberCount> order{};
        // Six names, none unknown and none repeated, can only be all six members, so no separate
        // test for a missing one is needed. If the stream names diamondCount first, order[0] is 5
        // and the first type and value read belong to that member.
        std::array<bool, kMemberCount> seen{};
        for (int i = 0; i < kMemberCount; ++i) {
            const std::string memberName = m_In.ReadString();
            int found = -1;
            for (int m = 0; m < kMemberCount; ++m) {
                if (kMembers[m].name == memberName) found = m;
            }
            if (found < 0)
                throw FormatError("GameData record has an unknown member " + QuotedName(memberName));
            if (seen[found])
                throw FormatError("GameData record names member " + QuotedName(memberName) + " twice");
            seen[found] = true;
            order[i] = found;
        }
        // The stream lists all binary types first and the primitive types after them, so the first
        // list has to be held while the second is read.
        std::array<std::uint8_t, kMemberCount> binaryTypes{};
        for (auto& t : binaryTypes) t = m_In.ReadByte();
        for (int i = 0; i < kMemberCount; ++i) {
            const MemberLayout& layout = kMembers[order[i]];
            // Only primitive and primitive-array members occur here, and both carry a primitive type.
            const bool typeMatches =
                binaryTypes[i] == Byte(layout.binaryType) && m_In.ReadByte() == Byte(layout.primitiveType);
            // On a wrong binary type the primitive type byte is not consumed, which does not
            // matter because parsing stops here.
            if (!typeMatches) {
                throw FormatError("GameData member '" + std::string(layout.name) + "' has an unexpected type");
            }
        }
        if (withLibrary) {
            const std::int32_t library = m_In.ReadInt32();
            // The library record has to come before the class record that uses it.
            if (!m_Libraries.contains(library)) {
                throw FormatError("GameData record refers to undefined library id " +
                                  std::to_string(library));
            }
        }
        // Values follow in the stream's order, not in that of kMembers, hence the mapping through
        // order.
        for (int i = 0; i < kMemberCount; ++i) ReadMemberValue(order[i]);
    }

    // Plain values go straight into m_Data. Array members only leave a slot behind, because the
    // array itself may still be ahead in the stream.
    void ReadMemberValue(int member) {
        switch (member) {
            case IsFirstGame:
                m_Data.SetIsFirstGame(m_In.ReadBool());
                break;
            case IsMusicOn:
                m_Data.SetIsMusicOn(m_In.ReadBool());
                break;
            case SelectSkin:
                m_Data.SetSelectSkin(m_In.ReadInt32());
                break;
            case DiamondCount:
                m_Data.SetDiamondCount(m_In.ReadInt32());
                break;
            case BestScoreArr:
                m_Scores = ReadArraySlot();
                break;
            case SkinUnlocked:
                m_Flags = ReadArraySlot();
                break;
        }
    }

    // Reads what stands in place of an array member: a reference, a null in one of three forms, or
    // the array itself. Library records before it are taken in and the loop goes on; other
    // outcomes return or throw.
    ArraySlot ReadArraySlot() {
        for (;;) {
            const std::size_t at = m_In.Position();
            const std::uint8_t type = m_In.ReadByte();
            switch (static_cast<RT>(type)) {
                case RT::BinaryLibrary:
                    ReadLibrary();
                    continue;  // may precede any member record
                case RT::MemberReference:
                    // The id is not looked up yet, as its array may come later; Resolve does that.
                    return {false, m_In.ReadInt32()};
                case RT::ObjectNull:
                    return {};
                case RT::ObjectNullMultiple256:
                    // A run of 1 is just this member. A run of 2 would also stand for the next
                    // member, whose value is read separately.
                    if (m_In.ReadByte() != 1) throw FormatError("null run spans other members in save data");
                    return {};
                case RT::ObjectNullMultiple:
                    if (m_In.ReadInt32() != 1) throw FormatError("null run spans other members in save data");
                    return {};
                case RT::ArraySinglePrimitive:
                    // An inline array is stored under its id like a separate one, so Resolve
                    // treats both alike.
                    return {false, ReadArraySinglePrimitive()};
                case RT::BinaryArray:
                    return {false, ReadBinaryArray()};
                default:
                    throw Unexpected(type, at);
            }
        }
    }

    std::int32_t ReadArraySinglePrimitive() {
        const std::int32_t id = m_In.ReadInt32();
        const std::int32_t length = m_In.ReadInt32();
        const std::uint8_t type = m_In.ReadByte();
        ReadElements(id, length, type);
        return id;
    }

    // Reads the general array record, accepted only where it amounts to a plain list of primitive
    // values, and passes it on to ReadElements like the shorter form.
    std::int32_t ReadBinaryArray() {
        const std::int32_t id = m_In.ReadInt32();
        const std::uint8_t shape = m_In.ReadByte();
        const std::int32_t rank = m_In.ReadInt32();
        const bool single =
            shape == Byte(NrbfArrayShape::Single) || shape == Byte(NrbfArrayShape::SingleOffset);
        // Refused before going on, because the code below reads a single length, which fits one
        // dimension only.
        if (!single || rank != 1) throw FormatError("save data holds an array that is not one-dimensional");
        const std::int32_t length = m_In.ReadInt32();
        // Only the offset shape carries a lower bound; the short-circuit keeps the four bytes from
        // being consumed for the other shape.
        if (shape == Byte(NrbfArrayShape::SingleOffset) && m_In.ReadInt32() != 0) {
            throw FormatError("save data holds an array with a lower bound other than 0");
        }
        if (m_In.ReadByte() != Byte(BT::Primitive)) {
            throw FormatError("save data holds an array whose elements are not primitive values");
        }
        const std::uint8_t type = m_In.ReadByte();
        ReadElements(id, length, type);
        return id;
    }

    void ReadElements(std::int32_t id, std::int32_t length, std::uint8_t type) {
        DefineObject(id);
        // Must come before the cast to size_t, where -1 would become a huge count.
        if (length < 0) throw FormatError("negative array length in save data");
        ArrayValue value{static_cast<PT>(type), {}, {}};
        const auto count = static_cast<std::size_t>(length);
        // Check the whole array is present before allocating anything for it.
        if (type == Byte(PT::Int32)) {
            // Four bytes per element: a length of 1000000000 asks for 4000000000 bytes, so a short
            // file cannot cause a reservation of that size.
            m_In.Require(count * 4);
            value.ints.reserve(count);
            for (std::size_t i = 0; i < count; ++i) value.ints.push_back(m_In.ReadInt32());
        } else if (type == Byte(PT::Boolean)) {
            m_In.Require(count);
            value.flags.reserve(count);
            for (std::size_t i = 0; i < count; ++i) value.flags.push_back(m_In.ReadBool());
        } else {
            throw FormatError("save data holds an array of unsupported element type " + std::to_string(type));
        }
        m_Arrays.emplace(id, std::move(value));
    }

    // Finds the array a slot refers to and checks its element type. Null gives nullptr; an unknown
    // id or the wrong type throws. The pointer leads into m_Arrays and is valid as long as the
    // parser keeps that entry.
    const ArrayValue* Resolve(const ArraySlot& slot, int member) const {
        if (slot.isNull) return nullptr;
        const MemberLayout& layout = kMembers[member];
        auto it = m_Arrays.find(slot.id);
        if (it == m_Arrays.end() || it->second.type != layout.primitiveType) {
            throw FormatError("GameData member '" + std::string(layout.name) + "' refers to object " +
                              std::to_string(slot.id) + ", which is not an array of the member's type");
        }
        return &it->second;
    }

    GameData Finish() {
        // Has to precede the id comparison: both ids start at 0, so a header naming root 0 would
        // match although no record was read.
        if (!m_HaveClass) throw FormatError("save data holds no GameData record");
        if (m_RootId != m_ClassId)
            throw FormatError("the root object of the save data is not the GameData record");
        // For a null slot the setter is not called and the member stays as a new GameData has it.
        // Arrays that no member refers to are ignored.
        if (const ArrayValue* scores = Resolve(m_Scores, BestScoreArr)) m_Data.SetBestScoreArr(scores->ints);
        if (const ArrayValue* flags = Resolve(m_Flags, SkinUnlocked)) m_Data.SetSkinUnlocked(flags->flags);
        return m_Data;
    }

    NrbfReader m_In;
    std::int32_t m_RootId = 0;
    std::set<std::int32_t> m_Libraries;
    std::set<std::int32_t> m_ObjectIds;
    // Arrays by object id, waiting for Finish to attach them to their members.
    std::map<std::int32_t, ArrayValue> m_Arrays;
    bool m_HaveClass = false;
    std::int32_t m_ClassId = 0;
    ArraySlot m_Scores;
    ArraySlot m_Flags;
    GameData m_Data;
};

}  // namespace

// Builds the stream front to back in the order StreamParser reads it. The library comes before the
// class record that refers to it, and the arrays follow after all member values.
std::vector<std::uint8_t> GameDataSerializer::Serialize(const GameData& data) {
    NrbfWriter out;

    out.WriteRecordType(RT::SerializedStreamHeader);
    out.WriteInt32(kRootId);
    out.WriteInt32(-1);  // header id
    out.WriteInt32(1);   // major version
    out.WriteInt32(0);   // minor version

    out.WriteRecordType(RT::BinaryLibrary);
    out.WriteInt32(kLibraryId);
    out.WriteString(kLibraryName);

    out.WriteRecordType(RT::ClassWithMembersAndTypes);
    out.WriteInt32(kRootId);
    out.WriteString(kClassName);
    out.WriteInt32(kMemberCount);
    // Names, binary types and primitive types are three separate runs over the same table, so
    // entry i of each describes the same member.
    for (const MemberLayout& m : kMembers) out.WriteString(m.name);
    for (const MemberLayout& m : kMembers) out.WriteByte(Byte(m.binaryType));
    for (const MemberLayout& m : kMembers) out.WriteByte(Byte(m.primitiveType));
    out.WriteInt32(kLibraryId);

    // Ids continue after the root and the library, given to the arrays in member order as a formatter does.
    std::int32_t nextId = kLibraryId + 1;
    // Writes a reference or a null in the member's place and returns the id its array must use
    // later, or 0 for none. A null uses up no id: with both arrays present they get 3 and 4, with
    // only the second it gets 3.
    auto arrayMember = [&](bool present) {
        if (!present) {
            out.WriteRecordType(RT::ObjectNull);
            return 0;
        }
        out.WriteRecordType(RT::MemberReference);
        out.WriteInt32(nextId);
        return nextId++;
    };
    // These values carry no names, so their order has to match kMembers exactly.
    out.WriteBool(data.GetIsFirstGame());
    out.WriteBool(data.GetIsMusicOn());
    const std::int32_t scoresId = arrayMember(data.GetBestScoreArr().has_value());
    out.WriteInt32(data.GetSelectSkin());
    const std::int32_t flagsId = arrayMember(data.GetSkinUnlocked().has_value());
    out.WriteInt32(data.GetDiamondCount());

    // 0 is free to mean "no array", since ids start at 3. The ids must be the ones returned above,
    // or the references would lead nowhere.
    if (scoresId != 0) WriteArray(out, scoresId, *data.GetBestScoreArr());
    if (flagsId != 0) WriteArray(out, flagsId, *data.GetSkinUnlocked());

    out.WriteRecordType(RT::MessageEnd);
    return out.TakeBytes();
}

// A new parser for each call, so nothing carries over from an earlier stream.
GameData GameDataSerializer::Deserialize(std::span<const std::uint8_t> bytes) {
    return StreamParser(bytes).Parse();
}

}  // namespace pellora
