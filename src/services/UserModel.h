#pragma once
// The player as the platform services see it: install and consent flags, today's open count,
// one-time milestone flags, watched videos, the rate-us bookkeeping, and the pacing rules for
// interstitials. Persisted values live in the preference store and are written at once by their
// setters; the constructor does all loading.
//
// Date-times are stored as ISO 8601 local time with its UTC offset ("2026-12-23T18:05:09+01:00"),
// the same on every device whatever its language; a stored text that does not parse reads as now
// and is logged, so one bad key never stops the model from existing.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "audio/Singleton.h"

namespace pellora {

class UserModel : public Singleton<UserModel> {
public:
    using DateTime = std::chrono::system_clock::time_point;
    // Where the model reads the time: the local wall clock (calendar rules) and the frame clock
    // (pacing). Tests pass their own.
    struct Clocks {
        std::function<DateTime()> now = [] { return std::chrono::system_clock::now(); };
        std::function<double()> frameTime;  // empty: the engine's frame clock
    };

    UserModel() : UserModel(Clocks{}) {}
    explicit UserModel(Clocks clocks);
    ~UserModel();
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;

    // Persisted.
    bool NewInstal() const { return m_NewInstal; }
    void SetNewInstal(bool value);
    bool AgreedGDPR() const { return m_AgreedGDPR; }
    // False also deletes every key of the preference store (the in-memory values stay).
    void SetAgreedGDPR(bool value);
    int OpenNum() const { return m_OpenNum; }
    bool IsFristPlayGame() const { return m_IsStartOneDay; }
    void SetIsFristPlayGame(bool value);
    bool IsFacebookLoginRewarded() const { return m_FacebookLoginRewarded; }
    void SetIsFacebookLoginRewarded(bool value);
    bool HasEnteredGame() const { return m_HasEnteredGame; }
    void SetHasEnteredGame(bool value);
    DateTime FristOpenTime() const { return m_FristOpenTime; }
    int ShowNotNetNum() const { return m_ShowNotNetNum; }
    void SetShowNotNetNum(int value);
    int VideoNum() const { return m_VideoNum; }
    void SetVideoNum(int value);
    int ShowRateNum() const { return m_ShowRateNum; }
    void SetShowRateNum(int value);
    DateTime CloseRate() const { return m_CloseRate; }
    void SetCloseRate(DateTime value);

    // One-time milestone flags: true until the milestone happens. Any set makes the getter read
    // false for the rest of the run and stores the given value for the next one.
    bool FirstOpenApp() const { return m_FirstOpenApp; }
    void SetFirstOpenApp(bool value) { SetMilestone(m_FirstOpenApp, "m_FirstOpenApp", value); }
    bool FirstBoold() const { return m_FirstBoold; }
    void SetFirstBoold(bool value) { SetMilestone(m_FirstBoold, "m_FirstBoold", value); }
    bool FirstPassLevel() const { return m_FirstPassLevel; }
    void SetFirstPassLevel(bool value) { SetMilestone(m_FirstPassLevel, "m_FirstPassLevel", value); }
    bool FirstHeCheng() const { return m_FirstHeCheng; }
    void SetFirstHeCheng(bool value) { SetMilestone(m_FirstHeCheng, "m_FirstHeCheng", value); }
    bool FirstShowBox() const { return m_FirstShowBox; }
    void SetFirstShowBox(bool value) { SetMilestone(m_FirstShowBox, "m_FirstShowBox", value); }
    bool FirstClickBox() const { return m_FirstClickBox; }
    void SetFirstClickBox(bool value) { SetMilestone(m_FirstClickBox, "m_FirstClickBox", value); }
    bool FirstClickBoxFree() const { return m_FirstClickBoxFree; }
    void SetFirstClickBoxFree(bool value) { SetMilestone(m_FirstClickBoxFree, "m_FirstClickBoxFree", value); }
    bool DefeatedLevel() const { return m_FirstDefeatedLevel; }
    void SetDefeatedLevel(bool value) { SetMilestone(m_FirstDefeatedLevel, "m_FirstDefeatedLevel", value); }
    bool FirstGameTime() const { return m_FirstGameTime; }
    void SetFirstGameTime(bool value) { SetMilestone(m_FirstGameTime, "m_FirstGameTime", value); }
    bool FirstCloseApp() const { return m_FirstCloseApp; }
    void SetFirstCloseApp(bool value) { SetMilestone(m_FirstCloseApp, "m_FirstCloseApp", value); }

    // In memory only.
    DateTime CurrentOpenTime() const { return m_CurrentOpenTime; }
    DateTime CrateTime() const { return DateTime::min(); }
    bool IsStartOneDay() const { return false; }
    int GameTimes = 0;
    int HomeBack = 0;
    bool FacebookLogined = false;
    int InterstitialNum = 0;
    int cd1 = 0;        // seconds after the last interstitial
    int cd2 = 0;        // seconds after the last rewarded video
    int gameHour = 24;  // length of the new-player period
    int facebookShareRewardNum = 50;
    int interstitial_gameover_JuNum_before = 1;
    int show_interstitial_gameover_num_before = 1;
    int interstitial_gameover_JuNum_later = 1;
    int show_interstitial_gameover_num_later = 1;
    int interstitial_homepage_JuNum_before = 5;
    int show_interstitial_homepage_num_before = 1;
    int interstitial_homepage_JuNum_later = 3;
    int show_interstitial_homepage_num_later = 1;

    void SetInterstitialAdTimeSetCD();
    void SetVideoTime();
    bool ShowInterstitial_gameover_Ad() const { return true; }
    bool ShowInterstitial_homepage_Ad() const;

    // The stored text form of a date-time, and its reading (nothing when the text does not parse).
    static std::string FormatDateTime(DateTime time);
    static std::optional<DateTime> ParseDateTime(const std::string& text);

    static constexpr const char* kFristOpenTimeKey = "UserModel_FristOpenTime";
    static constexpr const char* kShowNotNetNumKey = "m_ShowNotNetNum";

private:
    double FrameTime() const;
    DateTime ReadDateTime(const std::string& key);
    void SetMilestone(bool& field, const char* key, bool value);

    Clocks m_Clocks;
    bool m_NewInstal = true;
    bool m_AgreedGDPR = false;
    int m_OpenNum = 0;
    bool m_IsStartOneDay = true;  // backs IsFristPlayGame
    bool m_FacebookLoginRewarded = false;
    bool m_HasEnteredGame = false;
    DateTime m_FristOpenTime;
    int m_ShowNotNetNum = 0;
    int m_VideoNum = 0;
    int m_ShowRateNum = 0;
    DateTime m_CloseRate;
    DateTime m_CurrentOpenTime;
    bool m_FirstOpenApp = true;
    bool m_FirstBoold = true;
    bool m_FirstPassLevel = true;
    bool m_FirstHeCheng = true;
    bool m_FirstShowBox = true;
    bool m_FirstClickBox = true;
    bool m_FirstClickBoxFree = true;
    bool m_FirstDefeatedLevel = true;
    bool m_FirstGameTime = true;
    bool m_FirstCloseApp = true;
    float LastShowNextAdTime = 0;
    float LastVideoAdTime = 0;
};

}  // namespace pellora
