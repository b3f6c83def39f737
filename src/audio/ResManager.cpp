#include "audio/ResManager.h"

#include <algorithm>

#include "platform/engine/Resources.h"

namespace pellora {

std::shared_ptr<Resource> ResManager::LoadAsset(const std::string& assetName, std::type_index systemTypeInstance) {
    if (assetName.empty()) return nullptr;
    auto it = loadedAssetDict.find(assetName);
    if (it != loadedAssetDict.end()) {
        // The hit's own entry may be trimmed when it is the oldest; the caller still gets its resource.
        std::shared_ptr<Resource> asset = it->second.Asset;
        ClearUp();
        return asset;
    }
    AssetToLoad entry{Resources::Load(assetName, systemTypeInstance), assetName};
    listName.push_back(assetName);
    auto asset = entry.Asset;
    loadedAssetDict.emplace(assetName, std::move(entry));
    return asset;
}

void ResManager::UnLoadAsset(const std::string& assetName) {
    auto it = loadedAssetDict.find(assetName);
    if (it == loadedAssetDict.end()) return;
    if (it->second.Asset) Resources::UnloadAsset(it->second.Asset);
    loadedAssetDict.erase(it);
    listName.erase(std::find(listName.begin(), listName.end(), assetName));
}

void ResManager::UnLoadAll() {
    for (auto& [name, entry] : loadedAssetDict) entry.Asset.reset();
    loadedAssetDict.clear();
    listName.clear();  // kept in step with the emptied cache
    Resources::UnloadUnusedAssets();
}

void ResManager::ClearUp() {
    while (listName.size() > kMaxCachedNames) UnLoadAsset(listName.front());
}

}  // namespace pellora
