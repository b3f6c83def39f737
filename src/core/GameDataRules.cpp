/*
 * Mends a loaded save record in place and reports what it changed. Mend runs one step per member
 * in file order; a step leaves a usable value alone, or writes a replacement through the record's
 * setter and appends one entry with the problem and the action. The skin steps share the
 * configured skin count, which must be at least 1, and the selected skin is judged against the
 * ownership flags as stored, before those are mended.
 */
#include "core/GameDataRules.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace pellora {

namespace {

std::string Count(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// "it is null", "it holds 2": what the stored array was, for the message.
std::string Held(const auto& array) {
    return array ? "it holds " + std::to_string(array->size()) : std::string("it is null");
}

// An absent array is treated as an empty one. Scores {5, 9} become {5, 9, 0}, while an array of 3
// to 4096 entries stays untouched, in its stored order.
void MendScores(GameData& data, std::vector<GameDataRules::Mended>& out) {
    constexpr std::size_t kMin = GameDataRules::kBestScoreCount, kMax = GameDataRules::kMaxStoredEntries;
    const auto& stored = data.GetBestScoreArr();
    if (stored && stored->size() >= kMin && stored->size() <= kMax) return;
    // Built before the setter runs, because stored refers into the record and would then describe
    // the mended array.
    const std::string problem = "\"bestScoreArr\" must hold from " + std::to_string(kMin) + " to " +
                                Count(kMax, "scores") + " (" + Held(stored) + ")";
    std::vector<std::int32_t> scores = stored.value_or(std::vector<std::int32_t>{});
    std::string action;
    if (scores.size() < kMin) {
        action = "padded with 0 to " + Count(kMin, "scores");
        scores.resize(kMin, 0);
    } else {
        // Every reader sorts the scores anyway; keeping the highest keeps the ranking as it was.
        std::partial_sort(scores.begin(), scores.begin() + kMax, scores.end(), std::greater<>());
        scores.resize(kMax);
        action = "kept the " + Count(kMax, "highest");
    }
    data.SetBestScoreArr(std::move(scores));
    out.push_back({"bestScoreArr", problem, action});
}

// With 4 skins, last is 3: a stored 7 is brought to 3 and kept if flag 3 is true, else 0 is used
// and the action says that skin 3 is not owned. A stored -2 gives 0.
void MendSelectedSkin(GameData& data, std::size_t skinCount, std::vector<GameDataRules::Mended>& out) {
    const auto last = static_cast<std::int32_t>(skinCount - 1);
    const std::int32_t stored = data.GetSelectSkin();
    if (stored >= 0 && stored <= last) return;
    const std::int32_t nearest = std::clamp(stored, 0, last);
    // The nearest index may name a skin the player never bought; the first one is always owned.
    const auto& flags = data.GetSkinUnlocked();
    const auto at = static_cast<std::size_t>(nearest);
    // A missing or short flag array counts as not owned; the size test must come before the
    // element is read.
    const bool owned = nearest == 0 || (flags && at < flags->size() && (*flags)[at]);
    const std::int32_t used = owned ? nearest : 0;
    data.SetSelectSkin(used);
    out.push_back({"selectSkin",
                   "\"selectSkin\" must be from 0 to " + std::to_string(last) + ", one of the " +
                       Count(skinCount, "skins") + " of the configuration asset (it is " +
                       std::to_string(stored) + ")",
                   "using " + std::to_string(used) +
                       (owned ? "" : " (skin " + std::to_string(nearest) + " is not owned)")});
}

void MendSkinFlags(GameData& data, std::size_t skinCount, std::vector<GameDataRules::Mended>& out) {
    // With more than 4096 skins the upper limit rises to the skin count, so the allowed range is
    // never empty.
    const std::size_t most = std::max(skinCount, GameDataRules::kMaxStoredEntries);
    const auto& stored = data.GetSkinUnlocked();
    const bool firstOwned = stored && !stored->empty() && stored->front();
    if (stored && stored->size() >= skinCount && stored->size() <= most && firstOwned) return;

    std::vector<std::string> held;
    if (!stored || stored->size() < skinCount || stored->size() > most) held.push_back(Held(stored));
    if (stored && !stored->empty() && !firstOwned) held.push_back("its first flag is false");
    // With 4 skins, stored flags {false, true} become {true, true, false, false}, reported as
    // padded and as the first skin owned.
    std::vector<bool> flags = stored.value_or(std::vector<bool>{});
    std::vector<std::string> actions;
    if (flags.size() < skinCount) {
        actions.push_back("padded with false to " + Count(skinCount, "flags"));
        flags.resize(skinCount, false);
    } else if (flags.size() > most) {
        actions.push_back("cut to " + Count(most, "flags"));
        flags.resize(most);
    }
    // front() needs an element: skinCount is at least 1, so an empty array has been padded by now.
    if (!flags.front()) {
        actions.push_back("the first skin owned");
        flags.front() = true;
    }
    data.SetSkinUnlocked(std::move(flags));
    out.push_back({"skinUnlocked",
                   "\"skinUnlocked\" must hold from " + std::to_string(skinCount) + " to " +
                       Count(most, "flags") + ", the first true: the first skin is free (" + Joined(held) +
                       ")",
                   Joined(actions)});
}

void MendDiamonds(GameData& data, std::vector<GameDataRules::Mended>& out) {
    const std::int32_t stored = data.GetDiamondCount();
    if (stored >= 0) return;
    data.SetDiamondCount(0);
    out.push_back({"diamondCount",
                   "\"diamondCount\" must be from 0 to " +
                       std::to_string(std::numeric_limits<std::int32_t>::max()) + " (it is " +
                       std::to_string(stored) + ")",
                   "using 0"});
}

}  // namespace

std::vector<GameDataRules::Mended> GameDataRules::Mend(GameData& data, std::size_t skinCount) {
    std::vector<Mended> mended;
    if (data.GetIsFirstGame()) return mended;
    // A count of 0 would make the last skin index wrap round and leave the flag array without a
    // first element.
    skinCount = std::max<std::size_t>(skinCount, 1);
    MendScores(data, mended);
    MendSelectedSkin(data, skinCount, mended);
    MendSkinFlags(data, skinCount, mended);
    MendDiamonds(data, mended);
    return mended;
}

}  // namespace pellora
