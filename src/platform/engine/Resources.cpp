/*
 * Both load calls go through LoadCached, which looks for the name and type in the cache and
 * otherwise has LoadUncached find a file and run the loader registered for the type. The cache and
 * the load counter belong to the current engine, while the loader table is shared by the whole
 * process. LoadOrThrow raises on a bad request or a failing loader, but a missing file gives null
 * from either call.
 */
#include "platform/engine/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Errors.h"
#include "platform/engine/ObjectLoader.h"
#include "platform/engine/Template.h"

namespace pellora {

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    ResourceLoader load;
};

// Being local to the function, the table is built on first use, so loaders can be registered
// during static initialisation in whatever order the source files come.
std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    static std::unordered_map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

// Resource names come from assets; still, a name never reaches outside the resource folder.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::filesystem::path p(name);
    // Compares whole path parts, so \"a..b\" is accepted, while \"a/../b\" is refused even though
    // it would end up inside the folder.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::shared_ptr<Resource> LoadUncached(const std::string& name, std::type_index type, bool raise) {
    auto it = Loaders().find(type);
    if (it == Loaders().end()) {
        if (raise) throw ArgumentError("no loader for this resource type", "type");
        return nullptr;
    }
    if (!IsSafeName(name)) {
        if (raise) throw ArgumentError("resource name '" + name + "' is not a path inside the resources", "name");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    const std::filesystem::path root = Resources::root();
    // Extensions are tried in registration order and the first existing file decides. With both
    // Intro.json and Intro.txt present, a TextAsset comes from the .json; if its loader fails, the
    // other is not tried.
    for (const auto& ext : it->second.extensions) {
        auto file = root / (name + ext);
        if (!std::filesystem::is_regular_file(file)) continue;
        // Counted before the loader runs, so failed attempts are included.
        ++engine.resourceLoadCount();
        try {
            auto res = it->second.load(file, name);
            if (res) res->SetName(name);
            return res;
        } catch (const std::exception& e) {
            if (raise) throw;
            Debug::LogError("resource '" + name + "' could not be loaded: " + e.what());
            return nullptr;
        }
    }
    return nullptr;
}

std::shared_ptr<Resource> LoadCached(const std::string& name, std::type_index type, bool raise) {
    auto& cache = Engine::Current().resourceCache();
    for (const auto& c : cache)
        if (c.name == name && c.type == type) return c.resource;
    // The search has ended before this call, which matters because loading a template can load
    // others and grow the same cache. Failures are not stored, so the next request tries the disk
    // again.
    auto res = LoadUncached(name, type, raise);
    if (res) cache.push_back({name, type, res});
    return res;
}

// The constant exists for its initialiser, which registers the built-in loaders at start-up. The
// engine is looked up only when a loader runs, since none need exist yet at that point.
const bool kBuiltInLoaders = [] {
    Resources::RegisterLoader<TextAsset>({".json", ".txt"}, [](const std::filesystem::path& file, const std::string&) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto asset = std::make_shared<TextAsset>();
        asset->text = text.str();
        return asset;
    });
    Resources::RegisterLoader<Template>({".template.json"}, [](const std::filesystem::path& file, const std::string& name) {
        return ObjectLoader::LoadTemplateFile(file, name, Engine::Current().settings());
    });
    return true;
}();
}  // namespace

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, ResourceLoader load) {
    // Registering a type again replaces its earlier loader.
    Loaders()[type] = LoaderEntry{std::move(extensions), std::move(load)};
}

std::shared_ptr<Resource> Resources::Load(const std::string& name, std::type_index type) {
    return LoadCached(name, type, false);
}

std::shared_ptr<Resource> Resources::LoadOrThrow(const std::string& name, std::type_index type) {
    return LoadCached(name, type, true);
}

void Resources::UnloadAsset(const std::string& name) {
    // Removes the entries of every type under this name. Existing holders keep their copy, and a
    // later load builds a new one.
    std::erase_if(Engine::Current().resourceCache(), [&](const auto& c) { return c.name == name; });
}

void Resources::UnloadAsset(const std::shared_ptr<Resource>& resource) {
    std::erase_if(Engine::Current().resourceCache(), [&](const auto& c) { return c.resource == resource; });
}

size_t Resources::UnloadUnusedAssets() {
    auto& cache = Engine::Current().resourceCache();
    size_t before = cache.size();
    // Dropping one resource can release the last reference to another (a template's sprites).
    for (bool again = true; again;) {
        size_t n = cache.size();
        // A count of one means that only the cache holds the resource. If sprite S is listed
        // before template T that uses it, the first pass drops T, the second S, and the third
        // finds nothing and ends the loop, giving 2.
        std::erase_if(cache, [](const auto& c) { return c.resource.use_count() == 1; });
        again = cache.size() != n;
    }
    return before - cache.size();
}

size_t Resources::CachedCount() { return Engine::Current().resourceCache().size(); }

bool Resources::IsCached(const std::string& name) {
    for (const auto& c : Engine::Current().resourceCache())
        if (c.name == name) return true;
    return false;
}

size_t Resources::LoadCount() { return Engine::Current().resourceLoadCount(); }

std::filesystem::path Resources::root() { return Engine::Current().assetsDir() / "Resources"; }

}  // namespace pellora
