#pragma once
// The player's settings, kept in the preference store: music and effects volume (percent, heard at
// once through the sound groups), the interface language ("" follows the system, else "en", "zh")
// and fullscreen. The main menu's music button stays the mute switch it always was: these
// volumes apply under it. The window's size and place are kept beside them by the program.
#include <filesystem>
#include <string>

namespace pellora {

class GameSettings {
public:
    static constexpr const char* kMusicVolumeKey = "SettingsMusicVolume";
    static constexpr const char* kEffectsVolumeKey = "SettingsEffectsVolume";
    static constexpr const char* kLanguageKey = "SettingsLanguage";
    static constexpr const char* kFullscreenKey = "SettingsFullscreen";
    static constexpr int kDefaultVolume = 100;

    // Stored values out of range read as the nearest in range; unknown languages as the system's.
    static int MusicVolume();
    static int EffectsVolume();
    static std::string Language();
    static bool Fullscreen();

    // Each setter stores the value and applies it at once.
    static void SetMusicVolume(int percent);
    static void SetEffectsVolume(int percent);
    static void SetLanguage(const std::string& language);
    static void SetFullscreen(bool fullscreen);

    // The stored volumes to the sound groups (at start-up).
    static void ApplyVolumes();
    // Where the compiled catalogs are (the program sets the one it found at start-up).
    static void SetCatalogDir(const std::filesystem::path& dir);
    // Loads the catalog `language` means ("" the system's); a missing catalog is a warning.
    static void ApplyLanguage(const std::string& language);
};

}  // namespace pellora
