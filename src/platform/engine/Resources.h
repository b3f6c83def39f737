#pragma once
// Resources by name and type from assets/Resources/. Each resource type has a loader that knows
// its file extensions ("Prefabs/Player" as a Template reads Prefabs/Player.template.json).
// Loaded resources are cached until unloaded.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Resource.h"

namespace pellora {

using ResourceLoader =
    std::function<std::shared_ptr<Resource>(const std::filesystem::path& file, const std::string& name)>;

class Resources {
public:
    // The loaders are process-wide; modules register theirs from static initialisers.
    template <typename T>
    static bool RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> load) {
        RegisterLoader(typeid(T), std::move(extensions),
                       [load](const std::filesystem::path& f, const std::string& n) -> std::shared_ptr<Resource> {
                           return load(f, n);
                       });
        return true;
    }
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, ResourceLoader load);

    // Empty when no file of that name and type exists. Errors inside a file are logged and give empty.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Load(name, typeid(T)));
    }
    static std::shared_ptr<Resource> Load(const std::string& name, std::type_index type);
    // Like Load, but a file that fails to load raises its error (scene loading wants the reason).
    static std::shared_ptr<Resource> LoadOrThrow(const std::string& name, std::type_index type);

    // Drops one resource from the cache (by name, any type).
    static void UnloadAsset(const std::string& name);
    static void UnloadAsset(const std::shared_ptr<Resource>& resource);
    // Drops every cached resource that nothing else references; returns how many went.
    static size_t UnloadUnusedAssets();
    static size_t CachedCount();
    static bool IsCached(const std::string& name);
    // How many files were actually read (for tests of caches above this one).
    static size_t LoadCount();

    static std::filesystem::path root();
};

// A JSON file as it stands, for records that their owners parse.
class TextAsset : public Resource {
public:
    std::string text;
    nlohmann::json Json() const { return nlohmann::json::parse(text); }
};

}  // namespace pellora
