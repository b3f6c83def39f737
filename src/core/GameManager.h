#pragma once
// The state of one run and the player's saved progress while the main scene is loaded: the four run
// flags, the run's score and diamonds (counted from bus events), and the working copy of the saved
// values, written to the save file after every change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/ManagerVars.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace pellora {

class GameManager : public Behaviour {
public:
    // The current game state; set at creation. Reads empty once that object is destroyed.
    static inline Handle<GameManager> Instance;

    std::shared_ptr<GameData> data;  // the vehicle for the file; the working copy below is the truth
    std::shared_ptr<const ManagerVars> vars;

    bool IsGameStarted = false;
    bool IsGameOver = false;
    bool IsPause = false;
    bool PlayerIsMove = false;

    void Awake() override;
    void OnDestroy() override;

    std::int32_t GetGameScore() const { return gameScore; }
    std::int32_t GetGameDiamond() const { return gameDiamond; }

    // Saved progress; every setter saves at once. Indexes are checked (std::out_of_range).
    bool GetSkinUnlocked(std::int32_t index) const;
    void SetSkinUnloacked(std::int32_t index);
    std::int32_t GetAllDiamond() const { return diamondCount; }
    void UpdateAllDiamond(std::int32_t value);
    void SetSelectedSkin(std::int32_t index);
    std::int32_t GetCurrentSelectedSkin() const { return selectSkin; }
    void SetIsMusicOn(bool value);
    bool GetIsMusicOn() const { return isMusicOn; }

    void ResetData();
    void SaveScore(std::int32_t score);
    const std::vector<std::int32_t>& GetScoreArr();
    std::int32_t GetBestScore() const;
    // Writes the working copy to the save file; errors are logged, never raised. While a damaged save
    // file cannot be set aside, or while the save file cannot be read at all, nothing is written.
    void Save();

private:
    // Loaded: a record was read. Missing: there is no file. Damaged: a file was read and is not a save.
    // Unreadable: the file is there but could not be read (permissions, an I/O error).
    enum class ReadOutcome { Loaded, Missing, Damaged, Unreadable };

    void InitGameData();
    ReadOutcome Read();
    // Renames the damaged save file out of the way; false (and logged) when that failed.
    bool SetDamagedFileAside();
    void SetDefaults();
    // Takes a stored record as the working copy, brought into the ranges the game can play with.
    void UseStored(const GameData& stored);
    void SortScores();

    void AddGameScore();
    void PlayerMove();
    void AddGameDiamond();

    std::int32_t gameScore = 0;
    std::int32_t gameDiamond = 0;

    bool isFirstGame = false;
    bool isMusicOn = false;
    std::vector<std::int32_t> bestScoreArr;
    std::int32_t selectSkin = 0;
    std::vector<bool> skinUnlocked;
    std::int32_t diamondCount = 0;

    // The file found at start was damaged and is still under the save's name: no save may overwrite it
    // until it has been set aside.
    bool damagedFileInPlace = false;
    // Why that file is kept aside when its reading said nothing of it; said once, with where it went.
    std::string damagedReason;
    // The file found at start could not be read: it is never written over; progress lives in memory.
    bool fileUnreadable = false;
};

}  // namespace pellora
