#pragma once
// Tags, layers, sorting layers and the scene build list, declared once in assets/ProjectSettings.json.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace pellora {

class ProjectSettings {
public:
    // Reads the file; a missing file gives the defaults (only "Untagged", "Default"). A malformed one raises FormatError.
    static ProjectSettings Load(const std::filesystem::path& file);

    bool HasTag(const std::string& tag) const;
    // -1 when the layer is not declared.
    int LayerIndex(const std::string& name) const;
    std::string LayerName(int index) const;
    int SortingLayerOrder(const std::string& name) const;  // -1 when unknown
    const std::vector<std::string>& sortingLayers() const { return m_SortingLayers; }
    const std::vector<std::string>& scenes() const { return m_Scenes; }
    int SceneIndex(const std::string& name) const;  // -1 when not in the build list

private:
    std::vector<std::string> m_Tags{"Untagged"};
    std::vector<std::string> m_Layers{"Default"};
    std::vector<std::string> m_SortingLayers{"Default"};
    std::vector<std::string> m_Scenes;
};

// Layer masks by name, against the running engine's settings.
class LayerMask {
public:
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace pellora
