#pragma once
// The saved-progress record: exactly the six values that go into the save file, in file order.
// The arrays can be absent (a fresh record holds none), which the file encodes as a null object.
#include <cstdint>
#include <optional>
#include <vector>

namespace pellora {

class GameData {
public:
    using ScoreArray = std::optional<std::vector<std::int32_t>>;
    using FlagArray = std::optional<std::vector<bool>>;

    // Restart flag: the next load of the main scene skips the menu. Belongs to the type, never saved.
    static inline bool IsAgainGame = false;

    void SetIsFirstGame(bool value) { isFirstGame = value; }
    void SetIsMusicOn(bool value) { isMusicOn = value; }
    void SetBestScoreArr(ScoreArray value) { bestScoreArr = std::move(value); }
    void SetSelectSkin(std::int32_t value) { selectSkin = value; }
    void SetSkinUnlocked(FlagArray value) { skinUnlocked = std::move(value); }
    void SetDiamondCount(std::int32_t value) { diamondCount = value; }

    bool GetIsFirstGame() const { return isFirstGame; }
    bool GetIsMusicOn() const { return isMusicOn; }
    const ScoreArray& GetBestScoreArr() const { return bestScoreArr; }
    std::int32_t GetSelectSkin() const { return selectSkin; }
    const FlagArray& GetSkinUnlocked() const { return skinUnlocked; }
    std::int32_t GetDiamondCount() const { return diamondCount; }

    bool operator==(const GameData&) const = default;

private:
    // Named as the members are named in the file.
    bool isFirstGame = false;
    bool isMusicOn = false;
    ScoreArray bestScoreArr;
    std::int32_t selectSkin = 0;
    FlagArray skinUnlocked;
    std::int32_t diamondCount = 0;
};

}  // namespace pellora
