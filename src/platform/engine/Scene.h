#pragma once
// A scene: the objects it owns. Objects of a live scene run their lifecycle; a template's storage
// scene is never live, so its objects are never created, started or updated.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellora {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    int buildIndex() const { return m_BuildIndex; }
    bool live() const { return m_Live; }
    // Settings the scene file carries besides its objects (gravity, for example).
    const nlohmann::json& settings() const { return m_Settings; }
    void SetSettings(nlohmann::json settings) { m_Settings = std::move(settings); }

    const std::vector<GameObject*>& roots() const { return m_Roots; }
    size_t objectCount() const { return m_Objects.size(); }
    // A root by name, or a path from a root ("Canvas/MainPanel"), including inactive objects.
    GameObject* FindPath(const std::string& path) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class ObjectCopier;
    friend class ObjectLoader;
    void Adopt(std::unique_ptr<GameObject> object, bool asRoot);
    // Takes an object and all its descendants out of this scene's ownership in one pass.
    std::vector<std::unique_ptr<GameObject>> ReleaseTree(GameObject& root);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void SetLive(bool live) { m_Live = live; }

    std::string m_Name;
    int m_BuildIndex;
    bool m_Live;
    nlohmann::json m_Settings = nlohmann::json::object();
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
};

}  // namespace pellora
