/*
 * Keeps one run's score, diamonds and flags, and holds the player's progress in step with the save
 * file. Awake registers the bus listeners and calls InitGameData, where Read sorts the file into
 * loaded, missing, damaged or unreadable. A usable record goes through UseStored into the working
 * copy; otherwise defaults or progress kept in memory fill it. Later changes are made in the
 * working copy, which Save copies into data and writes. A damaged file has to be set aside first,
 * and an unreadable one is not written, so progress then goes to a static that outlives the scene.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameDataRules.h"
#include "core/serialization/GameDataFile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {
// Shared by SetDefaults and ProgressIn: if they differed, an untouched first-run record would
// count as progress and be set aside as damaged.
constexpr std::int32_t kFirstRunDiamonds = 10;

// What a record with the first-run marker holds beyond the first-run defaults, or empty. The game
// never writes the marker, so a record that has it and progress too was damaged (one flipped bit).
std::string ProgressIn(const GameData& data) {
    // For scores {12, 0, 0}, 10 diamonds, flags {true, true} and skin 0 the text is "best score
    // 12, skins bought".
    std::string held;
    auto add = [&](const std::string& what) { held += (held.empty() ? "" : ", ") + what; };
    if (const auto& scores = data.GetBestScoreArr())
        if (std::any_of(scores->begin(), scores->end(), [](std::int32_t s) { return s != 0; }))
            add("best score " + std::to_string(*std::max_element(scores->begin(), scores->end())));
    if (data.GetDiamondCount() != kFirstRunDiamonds) add(std::to_string(data.GetDiamondCount()) + " diamonds");
    // The first flag is skipped because the first skin is owned by default; the offset is 0 for an
    // empty array, where begin() + 1 would pass the end.
    if (const auto& skins = data.GetSkinUnlocked())
        if (std::find(skins->begin() + (skins->empty() ? 0 : 1), skins->end(), true) != skins->end())
            add("skins bought");
    if (data.GetSelectSkin() != 0) add("skin " + std::to_string(data.GetSelectSkin()) + " selected");
    return held;
}
}  // namespace

void GameManager::Awake() {
    vars = ManagerVars::GetManagerVars();
    Instance = this;
    EventCenter::AddListener(EventDefine::AddScore, CallBack<>(this, &GameManager::AddGameScore));
    EventCenter::AddListener(EventDefine::PlayerMove, CallBack<>(this, &GameManager::PlayerMove));
    EventCenter::AddListener(EventDefine::AddDiamond, CallBack<>(this, &GameManager::AddGameDiamond));
    if (GameData::IsAgainGame) IsGameStarted = true;
    InitGameData();
}

// Undoes the three registrations of Awake with the same object and methods. RemoveListener raises
// when an event has no chain, so this relies on Awake having added them.
void GameManager::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::AddScore, CallBack<>(this, &GameManager::AddGameScore));
    EventCenter::RemoveListener(EventDefine::PlayerMove, CallBack<>(this, &GameManager::PlayerMove));
    EventCenter::RemoveListener(EventDefine::AddDiamond, CallBack<>(this, &GameManager::AddGameDiamond));
}

namespace {

// Progress played while the save file could not be read. It outlives the scene, so a restart does not
// take the player back to the defaults, and it is said once per file, not at every scene load.
struct MemoryOnlyProgress {
    std::filesystem::path file;
    bool told = false;
    std::optional<GameData> data;
};

MemoryOnlyProgress& MemoryOnly() {
    static MemoryOnlyProgress progress;
    return progress;
}

}  // namespace

void GameManager::InitGameData() {
    const ReadOutcome outcome = Read();
    std::string progress;
    if (data) {
        isFirstGame = data->GetIsFirstGame();
        if (!isFirstGame) {
            UseStored(*data);
            return;
        }
        progress = ProgressIn(*data);
    }
    data = std::make_shared<GameData>();
    if (outcome == ReadOutcome::Unreadable) {
        // Never written over: the player's progress may well be in it. Play goes on in memory.
        fileUnreadable = true;
        if (const auto& kept = MemoryOnly().data) {
            UseStored(*kept);
            return;
        }
        SetDefaults();
        return;
    }
    SetDefaults();
    // The player's progress may still be recoverable from a damaged file: it is set aside before
    // anything is written (Save() sees to that).
    damagedFileInPlace = outcome == ReadOutcome::Damaged || !progress.empty();
    if (!progress.empty())
        damagedReason = "the save file marks a first run but holds progress (" + progress + ")";
    // Writes the defaults at once; damagedFileInPlace must be set by now, or this would overwrite
    // the file to be protected.
    Save();
}

void GameManager::UseStored(const GameData& stored) {
    if (!vars) throw NullReferenceError("the configuration asset \"ManagerVarsContainer\" is missing");
    // Mending works on a copy, so the record passed in keeps its values as read; the mended ones
    // are stored by the next Save.
    GameData usable = stored;
    for (const auto& mended : GameDataRules::Mend(usable, vars->skinSpriteList.size()))
        Debug::LogWarning("save file: " + mended.problem + "; " + mended.action);
    isMusicOn = usable.GetIsMusicOn();
    // Dereferencing is valid because Mend leaves both arrays present, except in a record marked as
    // a first run, which InitGameData does not pass on.
    bestScoreArr = *usable.GetBestScoreArr();
    selectSkin = usable.GetSelectSkin();
    skinUnlocked = *usable.GetSkinUnlocked();
    diamondCount = usable.GetDiamondCount();
}

bool GameManager::SetDamagedFileAside() {
    const std::filesystem::path path = GameDataFile::DefaultPath();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        if (!ec) {
            damagedFileInPlace = false;  // gone meanwhile: nothing left to protect
            return true;
        }
    }
    try {
        const auto aside = GameDataFile::KeepAside(path);
        damagedFileInPlace = false;
        Debug::LogWarning((damagedReason.empty() ? "the damaged save file" : damagedReason + ": it") +
                          " was kept as " + aside.string() + "; starting on defaults");
        return true;
    } catch (const std::exception& e) {
        // On failure damagedFileInPlace stays true, so Save writes nothing and the next Save tries
        // again.
        Debug::LogError(std::string(e.what()) +
                        "; progress is not saved (the game goes on in memory) until it can be set aside");
        return false;
    }
}

GameManager::ReadOutcome GameManager::Read() {
    const std::filesystem::path path = GameDataFile::DefaultPath();
    MemoryOnlyProgress& memory = MemoryOnly();
    // The file can be read (or there is none): it is the progress again.
    auto forgetMemory = [&] { memory = {path, false, std::nullopt}; };
    // Progress kept for one path must not be carried over to another. On the first call the
    // remembered path is still empty.
    if (memory.file != path) forgetMemory();
    try {
        data = std::make_shared<GameData>(GameDataFile::Read(path));
        forgetMemory();
        return ReadOutcome::Loaded;
    } catch (const FormatError& e) {
        // Read in full and not a save: damage.
        Debug::LogWarning(e.what());
        forgetMemory();
        return ReadOutcome::Damaged;
    } catch (const std::exception& e) {
        // Only "no such file" means there is nothing to lose; any other failure leaves a file that
        // may hold the player's progress.
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a file in place. A query that fails otherwise ends as Unreadable.
        if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
            Debug::Log("Could not find file \"" + path.string() + "\"");
            forgetMemory();
            return ReadOutcome::Missing;
        }
        if (!memory.told) {
            Debug::LogError(std::string(e.what()) +
                            "; the save file is left as it is and this game's progress is "
                            "kept in memory only, until the file can be read");
            memory.told = true;
        }
        return ReadOutcome::Unreadable;
    }
}

void GameManager::SetDefaults() {
    if (!vars) throw NullReferenceError("the configuration asset \"ManagerVarsContainer\" is missing");
    // Saved records therefore do not carry the first-run marker, which would make InitGameData
    // discard them at the next load.
    isFirstGame = false;
    isMusicOn = true;
    bestScoreArr.assign(GameDataRules::kBestScoreCount, 0);
    selectSkin = 0;
    skinUnlocked.assign(vars->skinSpriteList.size(), false);
    // at() throws std::out_of_range when the configuration lists no skins.
    skinUnlocked.at(0) = true;
    diamondCount = kFirstRunDiamonds;
}

void GameManager::Save() {
    if (!data) data = std::make_shared<GameData>();
    data->SetBestScoreArr(bestScoreArr);
    data->SetDiamondCount(diamondCount);
    data->SetIsFirstGame(isFirstGame);
    data->SetIsMusicOn(isMusicOn);
    data->SetSelectSkin(selectSkin);
    data->SetSkinUnlocked(skinUnlocked);
    // The copy goes to the static, where InitGameData finds it after a scene reload if the file
    // still cannot be read.
    if (fileUnreadable) {
        MemoryOnly().data = *data;
        return;
    }
    if (damagedFileInPlace && !SetDamagedFileAside()) return;
    try {
        GameDataFile::Write(GameDataFile::DefaultPath(), *data);
    } catch (const std::exception& e) {
        // The working copy keeps the change, so the next Save tries to write it again.
        Debug::LogError(e.what());
    }
}

// A negative index turns into a huge unsigned one, so at() rejects it like an index past the end.
bool GameManager::GetSkinUnlocked(std::int32_t index) const {
    return skinUnlocked.at(static_cast<std::size_t>(index));
}

void GameManager::SetSkinUnloacked(std::int32_t index) {
    skinUnlocked.at(static_cast<std::size_t>(index)) = true;
    Save();
}

void GameManager::UpdateAllDiamond(std::int32_t value) {
    // Held at the 32-bit limits rather than wrapping round to the other sign.
    const std::int64_t total = std::int64_t{diamondCount} + value;
    diamondCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    Save();
}

void GameManager::SetSelectedSkin(std::int32_t index) {
    selectSkin = index;
    Save();
}

void GameManager::SetIsMusicOn(bool value) {
    isMusicOn = value;
    Save();
}

void GameManager::ResetData() {
    SetDefaults();
    Save();
}

void GameManager::SortScores() {
    std::sort(bestScoreArr.begin(), bestScoreArr.end(), std::greater<>());
}

const std::vector<std::int32_t>& GameManager::GetScoreArr() {
    SortScores();
    return bestScoreArr;
}

std::int32_t GameManager::GetBestScore() const {
    if (bestScoreArr.empty()) throw std::out_of_range("the best-score array is empty");
    return *std::max_element(bestScoreArr.begin(), bestScoreArr.end());
}

// With {50, 30, 10} and 40, the scan ends on the last smaller entry, index 2, and the array
// becomes {50, 30, 40}; the next SortScores restores the order. A score not above the lowest
// leaves position at -1 and saves nothing.
void GameManager::SaveScore(std::int32_t score) {
    SortScores();
    std::ptrdiff_t position = -1;
    for (std::size_t i = 0; i < bestScoreArr.size(); ++i) {
        if (bestScoreArr[i] < score) position = static_cast<std::ptrdiff_t>(i);
    }
    if (position < 0) return;
    for (auto i = static_cast<std::ptrdiff_t>(bestScoreArr.size()) - 1; i > position; --i) {
        bestScoreArr[i] = bestScoreArr[i - 1];
    }
    bestScoreArr[position] = score;
    Save();
}

// At the 32-bit limit the score stays put but is still broadcast. The argument's type picks the
// chain, so UpdateScoreText listeners must take one std::int32_t or the broadcast raises.
void GameManager::AddGameScore() {
    if (!IsGameStarted || IsGameOver || IsPause) return;
    if (gameScore < std::numeric_limits<std::int32_t>::max()) ++gameScore;
    EventCenter::Broadcast(EventDefine::UpdateScoreText, gameScore);
}

void GameManager::PlayerMove() {
    PlayerIsMove = true;
}

// Unlike the score, diamonds are counted whatever the run flags say.
void GameManager::AddGameDiamond() {
    if (gameDiamond < std::numeric_limits<std::int32_t>::max()) ++gameDiamond;
    EventCenter::Broadcast(EventDefine::UpdateDiamondText, gameDiamond);
}

PELLORA_REGISTER_COMPONENT(GameManager)

}  // namespace pellora
