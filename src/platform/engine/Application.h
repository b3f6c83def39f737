#pragma once
// Process-wide facts about the running application: data folder, run mode, quitting.
#include <filesystem>
#include <string>

namespace pellora {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, Editor, Android };

class Application {
public:
    // The per-user folder for the save file, the preference store and screenshots. Created on demand,
    // also again (with a warning) when it was removed while the game ran.
    // The default is PELLORA_DATA_DIR, else Pellora/Pellora in the XDG data folder
    // (BaseDirectories); empty when there is none, DataFolderProblem() says why.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    // Why the data folder cannot be used (there is none, it cannot be created, or is not a folder), or
    // empty.
    static std::string DataFolderProblem();

    // Which platform the game believes it runs on; the desktop build reports LinuxPlayer.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor() { return platform() == RuntimePlatform::Editor; }
    static bool isPlaying();  // false only inside editing tools; always true here

    static bool headless();
    static void SetHeadless(bool headless);

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    // A stop was asked from outside (a signal): waits inside a frame (a headless frame waiting on a
    // network transfer) give up, so the loop sees the stop within a frame. Safe in a signal handler.
    static void InterruptWaits();
    static bool waitsInterrupted();
    static void ResetInterrupt();
};

}  // namespace pellora
