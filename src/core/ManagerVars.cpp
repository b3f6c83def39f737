#include "core/ManagerVars.h"

#include <fstream>
#include <set>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Resources.h"

namespace pellora {

namespace {

constexpr const char* kAssetName = "ManagerVarsContainer";

const bool kManagerVarsLoader = Resources::RegisterLoader<ManagerVars>(
    {".json"},
    [](const std::filesystem::path& file, const std::string&) { return ManagerVars::LoadFile(file); });

}  // namespace

std::shared_ptr<const ManagerVars> ManagerVars::GetManagerVars() {
    return Resources::Load<ManagerVars>(kAssetName);
}

std::shared_ptr<ManagerVars> ManagerVars::LoadFile(const std::filesystem::path& file) {
    LoadContext ctx{file.string(), "", {}};
    std::ifstream in(file, std::ios::binary);
    if (!in) ctx.Fail("cannot be opened");
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) ctx.Fail("is not valid JSON");
    if (!json.is_object()) ctx.Fail("expected one JSON object");

    auto vars = std::make_shared<ManagerVars>();
    std::set<std::string> known;
    ForEachField(*vars, [&](const char* name, auto& field) {
        known.insert(name);
        auto it = json.find(name);
        if (it == json.end()) return;
        ctx.field = std::string("ManagerVars.") + name;
        FieldTraits<std::remove_reference_t<decltype(field)>>::Load(field, *it, ctx);
    });
    ctx.field.clear();
    for (const auto& [key, value] : json.items()) {
        if (!known.contains(key)) ctx.Fail("unknown member '" + key + "'");
    }
    return vars;
}

}  // namespace pellora
