/*
 * Turns the game's JSON configuration into one ManagerVars record and hands it out through the
 * resource system. GetManagerVars asks Resources for the asset, the loader registered below leads
 * to LoadFile, and that wraps ReadFile, which walks the members with ForEachField and fills them
 * through LoadField. A LoadContext travels along with the file and the current member, so that a
 * failure can name both. SkinCountIn stands apart: it parses the same file but loads none of the
 * resources it names.
 */
#include "core/ManagerVars.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {

// Serves as the resource name in GetManagerVars and, with ".json" added, as the file name in
// SkinCountIn, so both reach the same asset.
constexpr const char* kAssetName = "ManagerVarsContainer";

// The initialiser matters for its side effect: the loader is registered during static
// initialisation.
const bool kManagerVarsLoader = Resources::RegisterLoader<ManagerVars>(
    {".json"},
    [](const std::filesystem::path& file, const std::string&) { return ManagerVars::LoadFile(file); });

// Numbers are taken only when they fit: a wrapped price or an infinite spacing would quietly break
// the game (a price of -2147483648 would pay the buyer).
void LoadNumber(std::int32_t& out, const nlohmann::json& j, LoadContext& ctx) {
    // A double holds both limits exactly, so the comparisons below are right up to the last whole
    // number.
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    const char* expected = "expected a whole number from -2147483648 to 2147483647";
    // Unsigned values come first because is_number_integer is true for them as well:
    // 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass the range
    // check.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) ctx.Fail(expected);
        out = static_cast<std::int32_t>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < kMin || v > kMax) ctx.Fail(expected);
        out = static_cast<std::int32_t>(v);
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // Negating the range test makes NaN fail too. 3.0 is taken as 3, while 3.5 differs from
        // its truncated value and is refused.
        if (!(v >= kMin && v <= kMax) || std::trunc(v) != v) ctx.Fail(expected);
        out = static_cast<std::int32_t>(v);
    } else {
        ctx.Fail(expected);
    }
}

void LoadNumber(float& out, const nlohmann::json& j, LoadContext& ctx) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (!j.is_number()) ctx.Fail("expected a number");
    const double v = j.get<double>();
    // Checked before narrowing, since converting a double outside the float range is undefined.
    // The limit is about 3.4e38, so 1e39 is refused.
    if (!(v >= -kMax && v <= kMax)) ctx.Fail("expected a finite number within the range of a 32-bit float");
    out = static_cast<float>(v);
}

// Picks the reader at compile time from the field's type: numbers and lists of whole numbers go
// through the range checks above, other types through FieldTraits.
template <typename F>
void LoadField(F& field, const nlohmann::json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<F, std::int32_t> || std::is_same_v<F, float>) {
        LoadNumber(field, j, ctx);
    } else if constexpr (std::is_same_v<F, std::vector<std::int32_t>>) {
        if (!j.is_array()) ctx.Fail("expected a list");
        // Filled apart from the field, which is replaced only once the whole list has been
        // accepted.
        std::vector<std::int32_t> values(j.size());
        const std::string member = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Lets an error point at the element: a bad second price is reported for
            // ManagerVars.skinPrice[1].
            ctx.field = member + "[" + std::to_string(i) + "]";
            LoadNumber(values[i], j[i], ctx);
        }
        ctx.field = member;
        field = std::move(values);
    } else {
        FieldTraits<F>::Load(field, j, ctx);
    }
}

}  // namespace

std::shared_ptr<const ManagerVars> ManagerVars::GetManagerVars() {
    // The game cannot run on a damaged configuration: the run ends with the reason.
    try {
        // The cast checks nothing itself and relies on the type requested in the same call; an
        // empty pointer stays empty.
        return std::static_pointer_cast<const ManagerVars>(
            Resources::LoadOrThrow(kAssetName, typeid(ManagerVars)));
    } catch (const std::exception& e) {
        throw AssetError(e.what());
    }
}

std::size_t ManagerVars::SkinCountIn(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "Resources" / (std::string(kAssetName) + ".json");
    LoadContext ctx{file.string(), "", {}};
    std::ifstream in(file, std::ios::binary);
    if (!in) ctx.Fail("cannot be opened");
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    // With exceptions switched off, a failed parse gives a discarded value, which is not an object
    // either, so one test covers both cases.
    if (!json.is_object()) ctx.Fail("is not one JSON object");
    auto skins = json.find("skinSpriteList");
    ctx.field = "ManagerVars.skinSpriteList";
    // The end test must come first, as the iterator may not be followed otherwise.
    if (skins == json.end() || !skins->is_array() || skins->empty())
        ctx.Fail("expected a list of at least one skin");
    return skins->size();
}

std::shared_ptr<ManagerVars> ManagerVars::LoadFile(const std::filesystem::path& file) {
    try {
        return ReadFile(file);
    } catch (const FormatError& e) {
        // Messages quote member and resource names from the file.
        throw FormatError(TextEscape::Controls(e.what()));
    }
}

std::shared_ptr<ManagerVars> ManagerVars::ReadFile(const std::filesystem::path& file) {
    LoadContext ctx{file.string(), "", {}};
    std::ifstream in(file, std::ios::binary);
    if (!in) ctx.Fail("cannot be opened");
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) ctx.Fail("is not valid JSON");
    if (!json.is_object()) ctx.Fail("expected one JSON object");

    auto vars = std::make_shared<ManagerVars>();
    std::set<std::string> known;
    ForEachField(*vars, [&](const char* name, auto& field) {
        // Recorded before the lookup, so the set is complete for the final check even when the
        // file leaves members out.
        known.insert(name);
        auto it = json.find(name);
        if (it == json.end()) return;
        ctx.field = std::string("ManagerVars.") + name;
        try {
            LoadField(field, *it, ctx);
        } catch (const FormatError& e) {
            // A resource it names that cannot be read (a damaged sound): said with the member.
            if (std::string_view(e.what()).starts_with(ctx.file)) throw;
            // Failing again through ctx puts this file and member in front of the nested
            // resource's own message.
            ctx.Fail(e.what());
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
    });
    // The spacing of the platforms: far beyond the screen, positions soon leave what the physics
    // engine can hold.
    for (auto [name, value] :
         {std::pair{"nextXPos", vars->nextXPos}, std::pair{"nextYPos", vars->nextYPos}}) {
        // Tested after loading, so the defaults meet the same limit: with kMaxSpacing at 100, a
        // spacing of 100.5 is refused.
        ctx.field = std::string("ManagerVars.") + name;
        WithinMagnitude{kMaxSpacing}(value, ctx);
    }
    // Without this, an unknown member would be reported under nextYPos, the last name set above.
    ctx.field.clear();
    for (const auto& [key, value] : json.items()) {
        if (!known.contains(key)) ctx.Fail("unknown member '" + key + "'");
    }
    return vars;
}

}  // namespace pellora
