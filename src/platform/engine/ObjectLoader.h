#pragma once
// Reads scene files (assets/Scenes/NAME.scene.json) and template files into objects.
//
// A scene file:   { "settings": {...}, "objects": [ OBJECT, ... ] }
// An OBJECT:      { "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//                   "position": [x, y, z], "scale": [x, y, z], "rotation": degrees,
//                   "components": [ { "type": "Spinner", "speed": 2, "target": "Path/To/Obj" } ],
//                   "children": [ OBJECT, ... ] }
// or a copy of a template, with overrides:
//                 { "template": "Prefabs/Platform", "name": ..., "position": ..., "components": [...] }
// A template file holds one OBJECT. References are paths: from the scene's roots in a scene file
// ("Canvas/MainPanel"), from the template's root in a template file ("" is the root itself).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Scene.h"

namespace pellora {

class Template;

class ObjectLoader {
public:
    static std::filesystem::path SceneFile(const std::filesystem::path& assetsDir, const std::string& name);
    // Raises FormatError naming the file and the field on any error; nothing is kept of a failed load.
    static std::unique_ptr<Scene> LoadSceneFile(const std::filesystem::path& assetsDir, const std::string& name,
                                                int buildIndex, const ProjectSettings& settings);
    static std::shared_ptr<Template> LoadTemplateFile(const std::filesystem::path& file, const std::string& name,
                                                      const ProjectSettings& settings);

private:
    class TreeReader;
};

}  // namespace pellora
