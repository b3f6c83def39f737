/*
 * Reads and changes the player's volumes, language and fullscreen choice, with the stored
 * preferences as the source. The volume and language getters correct what they find there; the
 * setters store a value and then pass it on to the audio groups, the text catalog or the window.
 * Reading applies nothing, so stored volumes take effect through ApplyVolumes.
 */
#include "core/GameSettings.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/locale/Catalog.h"
#include "platform/locale/LanguageChoice.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Window.h"

namespace pellora {

namespace {
std::filesystem::path& CatalogDirectory() {
    static std::filesystem::path dir = PELLORA_LOCALE_DIR;
    return dir;
}

// The stored number is not relied on to be in range: 150 reads as 100 and -5 as 0.
int StoredPercent(const char* key) {
    return std::clamp(PlayerPrefs::GetInt(key, GameSettings::kDefaultVolume), 0, 100);
}
}  // namespace

int GameSettings::MusicVolume() {
    return StoredPercent(kMusicVolumeKey);
}
int GameSettings::EffectsVolume() {
    return StoredPercent(kEffectsVolumeKey);
}

std::string GameSettings::Language() {
    std::string language = PlayerPrefs::GetString(kLanguageKey, "");
    return LanguageChoice::IsKnown(language) ? language : "";
}

bool GameSettings::Fullscreen() {
    return PlayerPrefs::GetBool(kFullscreenKey, false);
}

void GameSettings::SetMusicVolume(int percent) {
    // Clamped first so that the stored and the applied volume agree: 250 is stored as 100 and
    // applied as 1.0.
    percent = std::clamp(percent, 0, 100);
    PlayerPrefs::SetInt(kMusicVolumeKey, percent);
    AudioSource::SetGroupVolume(AudioGroup::Music, static_cast<float>(percent) / 100.0f);
}

void GameSettings::SetEffectsVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    PlayerPrefs::SetInt(kEffectsVolumeKey, percent);
    AudioSource::SetGroupVolume(AudioGroup::Effects, static_cast<float>(percent) / 100.0f);
}

void GameSettings::SetLanguage(const std::string& language) {
    const std::string kept = LanguageChoice::IsKnown(language) ? language : "";
    PlayerPrefs::SetString(kLanguageKey, kept);
    ApplyLanguage(kept);
}

void GameSettings::SetFullscreen(bool fullscreen) {
    PlayerPrefs::SetBool(kFullscreenKey, fullscreen);
    Window::SetFullscreen(fullscreen);
}

void GameSettings::ApplyVolumes() {
    // The division is in float; in integers every volume below 100 would become 0.
    AudioSource::SetGroupVolume(AudioGroup::Music, static_cast<float>(MusicVolume()) / 100.0f);
    AudioSource::SetGroupVolume(AudioGroup::Effects, static_cast<float>(EffectsVolume()) / 100.0f);
}

// Only remembers the directory; the next ApplyLanguage loads from it.
void GameSettings::SetCatalogDir(const std::filesystem::path& dir) {
    CatalogDirectory() = dir;
}

void GameSettings::ApplyLanguage(const std::string& language) {
    const std::string chosen = LanguageChoice::Choose(language);
    // A catalog that fails to load is not fatal, and a choice stored by SetLanguage stays stored.
    try {
        Catalog::Load(CatalogDirectory(), chosen);
        Debug::Log("interface language: " + chosen);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string(e.what()) + "; the interface shows its texts untranslated");
    }
}

}  // namespace pellora
