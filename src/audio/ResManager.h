#pragma once
// A cache in front of the engine's load-by-name: a name is loaded once; later requests are served
// from the cache, which is trimmed back to 50 names (oldest first) on a cache hit.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "audio/Singleton.h"
#include "platform/engine/Resource.h"

namespace pellora {

class ResManager : public Singleton<ResManager> {
public:
    struct AssetToLoad {
        std::shared_ptr<Resource> Asset;  // empty when the load found nothing
        std::string AssetName;
    };

    static constexpr size_t kMaxCachedNames = 50;

    ResManager() = default;

    // Empty for an empty name. A failed load is cached too: later requests return empty at once.
    std::shared_ptr<Resource> LoadAsset(const std::string& assetName, std::type_index systemTypeInstance);
    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, typeid(T)));
    }
    void UnLoadAsset(const std::string& assetName);
    void UnLoadAll();

    bool IsCached(const std::string& assetName) const { return loadedAssetDict.count(assetName) != 0; }
    const std::vector<std::string>& CachedNames() const { return listName; }

private:
    void ClearUp();

    std::unordered_map<std::string, AssetToLoad> loadedAssetDict;
    std::vector<std::string> listName;  // cached names, oldest first
};

}  // namespace pellora
