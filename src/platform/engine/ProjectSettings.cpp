/*
 * Reads the name lists and answers lookups by linear search. A name's position in its list is its
 * number, so the order in the file decides layer indices, sorting order and scene indices.
 * LayerMask asks the current engine's settings on each call and so needs an engine to exist.
 */
#include "platform/engine/ProjectSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {
// A missing key and an empty list both give an empty result, which Load takes as a reason to keep
// the default layers.
std::vector<std::string> ReadList(const nlohmann::json& j, const char* key, const std::filesystem::path& file) {
    std::vector<std::string> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) throw FormatError(file.string() + ": '" + key + "' must be a list of names");
    for (const auto& v : j[key]) {
        if (!v.is_string()) throw FormatError(file.string() + ": '" + key + "' must be a list of names");
        out.push_back(v.get<std::string>());
    }
    return out;
}

int IndexOf(const std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file) {
    ProjectSettings s;
    std::ifstream in(file);
    if (!in) return s;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw FormatError(file.string() + ": " + e.what());
    }
    // Tags are added to the built-in one and duplicates are dropped: [\"Player\", \"Player\"]
    // leaves \"Untagged\" and \"Player\".
    for (auto& tag : ReadList(j, "tags", file))
        if (!s.HasTag(tag)) s.m_Tags.push_back(tag);
    auto layers = ReadList(j, "layers", file);
    // Layers replace the default instead of extending it: [\"Ground\", \"Player\"] makes Ground
    // layer 0, and \"Default\" is then undeclared.
    if (!layers.empty()) s.m_Layers = layers;
    // GetMask gives each layer one bit of an int, so an index above 31 would have no bit.
    if (s.m_Layers.size() > 32) throw FormatError(file.string() + ": at most 32 layers");
    auto sorting = ReadList(j, "sortingLayers", file);
    if (!sorting.empty()) s.m_SortingLayers = sorting;
    s.m_Scenes = ReadList(j, "scenes", file);
    return s;
}

bool ProjectSettings::HasTag(const std::string& tag) const { return IndexOf(m_Tags, tag) >= 0; }
int ProjectSettings::LayerIndex(const std::string& name) const { return IndexOf(m_Layers, name); }
std::string ProjectSettings::LayerName(int index) const {
    // An index outside the list gives an empty string.
    return index >= 0 && index < static_cast<int>(m_Layers.size()) ? m_Layers[index] : std::string();
}
int ProjectSettings::SortingLayerOrder(const std::string& name) const { return IndexOf(m_SortingLayers, name); }
int ProjectSettings::SceneIndex(const std::string& name) const { return IndexOf(m_Scenes, name); }

int LayerMask::NameToLayer(const std::string& name) { return Engine::Current().settings().LayerIndex(name); }
std::string LayerMask::LayerToName(int layer) { return Engine::Current().settings().LayerName(layer); }
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Undeclared names add nothing. Layers 0 and 3 give 1 | 8, which is 9.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace pellora
