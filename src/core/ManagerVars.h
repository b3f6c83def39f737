#pragma once
// The game's one configuration asset: sprites, templates, sound clips, skin tables and path spacing.
// Read-only; loaded from the resource "ManagerVarsContainer" (ManagerVarsContainer.json), where every
// sprite, template and sound clip is named by its resource name:
//   { "skinSpriteList": ["Sprites/Skin0", ...], "characterPre": "Prefabs/Character",
//     "skinNameList": ["..."], "skinPrice": [0, 100], "nextXPos": 0.554, "jumpClip": "Audio/jump", ... }
// A member left out keeps its default; an unknown member or a name that does not resolve is an error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resource.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Template.h"
#include "platform/render/Sprite.h"

namespace pellora {

class ManagerVars : public Resource {
public:
    using SpriteRef = std::shared_ptr<Sprite>;
    using TemplateRef = std::shared_ptr<Template>;
    using ClipRef = std::shared_ptr<AudioClip>;

    std::vector<SpriteRef> bgThemeSpriteList;
    std::vector<SpriteRef> platformThemeSpriteList;
    std::vector<SpriteRef> skinSpriteList;
    std::vector<SpriteRef> characterSkinSpriteList;
    TemplateRef characterPre;
    TemplateRef skinChooseItemPre;
    std::vector<std::string> skinNameList;
    std::vector<std::int32_t> skinPrice;
    TemplateRef normalPlatformPre;
    std::vector<TemplateRef> commonPlatformGroup;
    std::vector<TemplateRef> grassPlatformGroup;
    std::vector<TemplateRef> winterPlatformGroup;
    TemplateRef spikePlatformLeft;
    TemplateRef spikePlatformRight;
    TemplateRef deathEffect;
    TemplateRef diamondPre;
    // Metres from one platform to the next, at most kMaxSpacing either way.
    static constexpr float kMaxSpacing = 100;
    float nextXPos = 0.554f;
    float nextYPos = 0.645f;
    ClipRef jumpClip;
    ClipRef fallClip;
    ClipRef hitClip;
    ClipRef diamondClip;
    ClipRef buttonClip;
    SpriteRef musicOn;
    SpriteRef musicOff;

    // The stored asset, the same record on every call (the resource cache keeps it); empty when the
    // asset does not exist. Throws AssetError when it is damaged (or a resource it names is): the
    // game cannot run on it.
    static std::shared_ptr<const ManagerVars> GetManagerVars();

    // Reads an asset file; raises FormatError naming the file and member on any error. An integer
    // member takes only whole numbers in its 32-bit range, a float member only finite numbers in
    // the float range.
    static std::shared_ptr<ManagerVars> LoadFile(const std::filesystem::path& file);

    // For tools that run without the engine: the number of skins (entries of skinSpriteList) in the
    // asset of the assets folder, read without loading anything it names. Raises FormatError.
    static std::size_t SkinCountIn(const std::filesystem::path& assetsDir);

private:
    static std::shared_ptr<ManagerVars> ReadFile(const std::filesystem::path& file);

public:
    // Calls visit(name, field) for every field in declaration order.
    template <typename Self, typename Visit>
    static void ForEachField(Self& self, Visit&& visit) {
        visit("bgThemeSpriteList", self.bgThemeSpriteList);
        visit("platformThemeSpriteList", self.platformThemeSpriteList);
        visit("skinSpriteList", self.skinSpriteList);
        visit("characterSkinSpriteList", self.characterSkinSpriteList);
        visit("characterPre", self.characterPre);
        visit("skinChooseItemPre", self.skinChooseItemPre);
        visit("skinNameList", self.skinNameList);
        visit("skinPrice", self.skinPrice);
        visit("normalPlatformPre", self.normalPlatformPre);
        visit("commonPlatformGroup", self.commonPlatformGroup);
        visit("grassPlatformGroup", self.grassPlatformGroup);
        visit("winterPlatformGroup", self.winterPlatformGroup);
        visit("spikePlatformLeft", self.spikePlatformLeft);
        visit("spikePlatformRight", self.spikePlatformRight);
        visit("deathEffect", self.deathEffect);
        visit("diamondPre", self.diamondPre);
        visit("nextXPos", self.nextXPos);
        visit("nextYPos", self.nextYPos);
        visit("jumpClip", self.jumpClip);
        visit("fallClip", self.fallClip);
        visit("hitClip", self.hitClip);
        visit("diamondClip", self.diamondClip);
        visit("buttonClip", self.buttonClip);
        visit("musicOn", self.musicOn);
        visit("musicOff", self.musicOff);
    }
};

}  // namespace pellora
