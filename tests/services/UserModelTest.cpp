/*
 * Checks what UserModel keeps in the preference store, how it reads and writes date-times, and
 * when it allows an interstitial. The fixture opens a store in a temporary folder, and Make()
 * builds a model on clocks that read the fixture's now and frame, so a test moves time by
 * assigning to them, even after the model exists. A second Make() on the same open store stands
 * for the next run of the game. Logged warnings are collected for the tests that expect some or
 * none.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/UserModel.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

using namespace std::chrono_literals;

class UserModelTest : public ::testing::Test {
protected:
    // The zone must be set before now is parsed, because text without an offset is read as local
    // time: 12:00 in Berlin in March is 11:00 UTC.
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);  // a zone with an offset, so local and UTC differ
        tzset();
        PlayerPrefs::Open(temp.path());
        Debug::SetSink([this](const std::string& level, const std::string& message) {
            if (level == "warning") warnings.push_back(message);
        });
        now = *UserModel::ParseDateTime("2026-03-10T12:00:00");
    }
    void TearDown() override {
        // The sink captures this, so it is removed before the fixture goes. The store is closed
        // here too, before the temp member deletes its folder.
        Debug::SetSink(nullptr);
        PlayerPrefs::Close();
        unsetenv("TZ");
        tzset();
    }
    // The clocks capture the fixture, not a copy of its values, so a model must not outlive the
    // test that made it.
    UserModel Make() {
        UserModel::Clocks clocks;
        clocks.now = [this] { return now; };
        clocks.frameTime = [this] { return frame; };
        return UserModel(clocks);
    }

    test::TempDir temp{"pellora-usermodel"};
    UserModel::DateTime now;
    // Frame time in the same unit as cd1 and cd2; it moves independently of the calendar time in
    // now.
    double frame = 0;
    std::vector<std::string> warnings;
};

TEST_F(UserModelTest, FirstRunOnAnEmptyStore) {
    UserModel m = Make();
    EXPECT_TRUE(m.NewInstal());
    EXPECT_FALSE(m.AgreedGDPR());
    EXPECT_EQ(m.OpenNum(), 1);
    // Making the model has already counted this opening under the day's own key. The default of -1
    // tells a missing key from a stored count.
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-10", -1), 1);
    EXPECT_TRUE(m.IsFristPlayGame());
    EXPECT_FALSE(m.IsStartOneDay());  // a different value from IsFristPlayGame
    EXPECT_FALSE(m.HasEnteredGame());
    EXPECT_FALSE(m.IsFacebookLoginRewarded());
    EXPECT_EQ(m.FristOpenTime(), now);
    EXPECT_EQ(m.CurrentOpenTime(), now);
    EXPECT_EQ(m.CloseRate(), now);
    EXPECT_EQ(m.VideoNum(), 0);
    EXPECT_EQ(m.gameHour, 24);
    EXPECT_EQ(m.interstitial_homepage_JuNum_before, 5);
    EXPECT_EQ(m.interstitial_homepage_JuNum_later, 3);
    for (bool flag :
         {m.FirstOpenApp(), m.FirstBoold(), m.FirstPassLevel(), m.FirstHeCheng(), m.FirstShowBox(),
          m.FirstClickBox(), m.FirstClickBoxFree(), m.DefeatedLevel(), m.FirstGameTime(), m.FirstCloseApp()})
        EXPECT_TRUE(flag);
    // The first opening is kept, in the fixed form with the zone's offset.
    EXPECT_EQ(PlayerPrefs::GetString(UserModel::kFristOpenTimeKey), "2026-03-10T12:00:00+01:00");
}

TEST_F(UserModelTest, OpenCountIsPerCalendarDayAndFirstOpeningIsKept) {
    Make();
    Make();
    // The two models before this one were discarded at once, so the count of 3 can only come from
    // the store.
    EXPECT_EQ(Make().OpenNum(), 3);
    UserModel::DateTime first = now;
    now += 24h;
    UserModel next = Make();
    // The new day has a key of its own and starts again at 1, while the count of 3 under the old
    // day stays.
    EXPECT_EQ(next.OpenNum(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-11"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-10"), 3);
    EXPECT_EQ(next.FristOpenTime(), first);
    EXPECT_EQ(next.CurrentOpenTime(), now);
}

TEST_F(UserModelTest, PersistedValuesReadBackInTheNextRun) {
    {
        // This model lives in its own block, so it is gone before the next one is made and the
        // values checked below have passed through the store.
        UserModel m = Make();
        m.SetNewInstal(false);
        m.SetIsFristPlayGame(false);
        m.SetHasEnteredGame(true);
        m.SetIsFacebookLoginRewarded(true);
        m.SetShowRateNum(2);
        m.SetShowNotNetNum(4);
        m.SetCloseRate(now + 90min);
        frame = 12;
        m.SetVideoTime();
        // Each call adds one to the video count, which is why VideoNum() reads 2 in the next run.
        m.SetVideoTime();
    }
    UserModel m = Make();
    EXPECT_FALSE(m.NewInstal());
    EXPECT_FALSE(m.IsFristPlayGame());
    EXPECT_TRUE(m.HasEnteredGame());
    EXPECT_TRUE(m.IsFacebookLoginRewarded());
    EXPECT_EQ(m.ShowRateNum(), 2);
    EXPECT_EQ(m.ShowNotNetNum(), 4);
    EXPECT_EQ(m.CloseRate(), now + 90min);
    // 12:00 plus 90 minutes is 13:30, written with the winter offset of +01:00.
    EXPECT_EQ(PlayerPrefs::GetString("m_CloseRate"), "2026-03-10T13:30:00+01:00");
    EXPECT_EQ(m.VideoNum(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum"), 2);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(UserModelTest, MilestoneFlagsReadFalseAfterAnySetAndTheStoredValueNextRun) {
    struct Case {
        const char* key;
        // Member pointers let one loop drive the ten setter and getter pairs. The key is listed
        // separately because it need not match the method name: SetDefeatedLevel writes
        // m_FirstDefeatedLevel.
        void (UserModel::*set)(bool);
        bool (UserModel::*get)() const;
    };
    const Case cases[] = {
        {"m_FirstOpenApp", &UserModel::SetFirstOpenApp, &UserModel::FirstOpenApp},
        {"m_FirstBoold", &UserModel::SetFirstBoold, &UserModel::FirstBoold},
        {"m_FirstPassLevel", &UserModel::SetFirstPassLevel, &UserModel::FirstPassLevel},
        {"m_FirstHeCheng", &UserModel::SetFirstHeCheng, &UserModel::FirstHeCheng},
        {"m_FirstShowBox", &UserModel::SetFirstShowBox, &UserModel::FirstShowBox},
        {"m_FirstClickBox", &UserModel::SetFirstClickBox, &UserModel::FirstClickBox},
        {"m_FirstClickBoxFree", &UserModel::SetFirstClickBoxFree, &UserModel::FirstClickBoxFree},
        {"m_FirstDefeatedLevel", &UserModel::SetDefeatedLevel, &UserModel::DefeatedLevel},
        {"m_FirstGameTime", &UserModel::SetFirstGameTime, &UserModel::FirstGameTime},
        {"m_FirstCloseApp", &UserModel::SetFirstCloseApp, &UserModel::FirstCloseApp},
    };
    for (const Case& c : cases) {
        for (bool value : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (value ? " true" : " false"));
            UserModel m = Make();
            (m.*c.set)(value);
            // Setting true still reads false in this model, although "true" is stored; the next
            // model made on the store then reads true. Setting false reads false in both.
            EXPECT_FALSE((m.*c.get)());
            EXPECT_EQ(PlayerPrefs::GetString(c.key), value ? "true" : "false");
            EXPECT_EQ((Make().*c.get)(), value);
        }
    }
}

TEST_F(UserModelTest, RefusingConsentClearsTheWholeStore) {
    PlayerPrefs::SetString("SOUND", "true");
    UserModel m = Make();
    m.SetVideoNum(3);
    m.SetAgreedGDPR(true);
    EXPECT_EQ(PlayerPrefs::GetString("m_AgreedGDPR"), "true");
    EXPECT_TRUE(PlayerPrefs::HasKey("SOUND"));
    // SOUND was written by the test and not through the model, so its loss shows that refusal
    // clears more than the model's own keys.
    m.SetAgreedGDPR(false);
    for (const char* key :
         {"m_AgreedGDPR", "SOUND", "m_VideoNum", "2026-03-10", UserModel::kFristOpenTimeKey})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(m.VideoNum(), 3);  // memory keeps its values
    EXPECT_FALSE(m.AgreedGDPR());
}

TEST_F(UserModelTest, AStoredDateTimeThatDoesNotParseReadsAsNowAndIsLogged) {
    PlayerPrefs::SetString(UserModel::kFristOpenTimeKey, "3/10/2026 11:00:00 AM");  // another culture's form
    PlayerPrefs::SetString("m_CloseRate", "2026-02-30T10:00:00Z");                  // no such day
    UserModel m = Make();
    EXPECT_EQ(m.FristOpenTime(), now);
    EXPECT_EQ(m.CloseRate(), now);
    // ASSERT guards the indexing below. The order is pinned as well: the m_CloseRate warning comes
    // first although FristOpenTime() is asked first.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("m_CloseRate"), std::string::npos);
    EXPECT_NE(warnings[1].find(UserModel::kFristOpenTimeKey), std::string::npos);
}

TEST_F(UserModelTest, DateTimeTextForms) {
    using std::chrono::sys_days;
    // Builds the expected instant straight from UTC calendar fields, without the parser under test
    // or the local zone.
    auto utc = [](int y, unsigned mo, unsigned d, int h, int mi) {
        return UserModel::DateTime(sys_days(std::chrono::year(y) / mo / d) + std::chrono::hours(h) +
                                   std::chrono::minutes(mi));
    };
    EXPECT_EQ(UserModel::ParseDateTime("2026-03-10T12:00:00Z"), utc(2026, 3, 10, 12, 0));
    // An offset is subtracted to reach UTC: 12:00 at +05:30 is 06:30, and 12:00 at -02:00 is
    // 14:00.
    EXPECT_EQ(UserModel::ParseDateTime("2026-03-10T12:00:00+05:30"), utc(2026, 3, 10, 6, 30));
    EXPECT_EQ(UserModel::ParseDateTime("2026-03-10T12:00:00-02:00"), utc(2026, 3, 10, 14, 0));
    EXPECT_EQ(UserModel::ParseDateTime("2026-07-01T12:00:00"), utc(2026, 7, 1, 10, 0));  // local summer time
    EXPECT_EQ(UserModel::FormatDateTime(utc(2026, 7, 1, 10, 0)), "2026-07-01T12:00:00+02:00");
    // The whole text has to match the form: a missing time, month 13, hour 24, a space for the T,
    // an offset without its colon, a trailing character and full-width digits are each refused.
    for (const char* bad :
         {"", "2026-03-10", "2026-13-01T00:00:00Z", "2026-03-10T24:00:00Z", "2026-03-10 12:00:00Z",
          "2026-03-10T12:00:00+0100", "2026-03-10T12:00:00Zx", "２０２６-03-10T12:00:00Z"})
        EXPECT_FALSE(UserModel::ParseDateTime(bad).has_value()) << bad;
}

TEST_F(UserModelTest, HomePageIntervalsAreStrictlyLonger) {
    UserModel m = Make();
    m.cd1 = 30;
    // The times used here are multiples of a quarter, exact in binary, so the boundary cases
    // compare truly equal and not merely close.
    frame = 30.0;
    EXPECT_FALSE(m.ShowInterstitial_homepage_Ad());
    frame = 30.5;
    EXPECT_TRUE(m.ShowInterstitial_homepage_Ad());
    m.SetInterstitialAdTimeSetCD();
    // The last ad was at 30.5, so 60.5 is exactly 30 later and still refused; 61 is 30.5 later and
    // allowed.
    frame = 60.5;
    EXPECT_FALSE(m.ShowInterstitial_homepage_Ad());
    frame = 61;
    EXPECT_TRUE(m.ShowInterstitial_homepage_Ad());
    m.cd2 = 10;
    m.SetVideoTime();
    // The video was at 61, so 71 is exactly cd2 later and refused. The ad interval has long passed
    // (40.5 against 30), which leaves cd2 as the reason.
    frame = 71;
    EXPECT_FALSE(m.ShowInterstitial_homepage_Ad());
    frame = 71.25;
    EXPECT_TRUE(m.ShowInterstitial_homepage_Ad());
}

TEST_F(UserModelTest, HomePageCyclesBeforeAndAfterTheNewPlayerPeriod) {
    struct Case {
        bool later;  // after the new-player period
        int n, s;
        std::vector<int> yes, no;
    };
    // In a cycle of n returns the last s allow an ad. With n = 3 and s = 2, returns 2 and 3 do, 4
    // does not, then 5 and 6 do.
    const Case cases[] = {
        {false, 5, 1, {0, 5, 10}, {1, 2, 3, 4, 6}},
        {false, 3, 2, {2, 3, 5, 6}, {1, 4, 7}},
        {true, 3, 1, {0, 3, 6}, {1, 2, 4, 5}},
        {true, 4, 2, {3, 4, 7, 8}, {1, 2, 5, 6}},
    };
    // At frame 0 no time would have passed, and an interval has to be strictly exceeded.
    frame = 1;
    for (const Case& c : cases) {
        // The previous case moved now forward. Going back to noon matches the first opening, which
        // the store has kept since the first case, so the hours added below count from there.
        now = *UserModel::ParseDateTime("2026-03-10T12:00:00");
        UserModel m = Make();
        if (c.later) {
            now += 24h;  // exactly gameHour hours since the first opening counts as later
            m.interstitial_homepage_JuNum_later = c.n;
            m.show_interstitial_homepage_num_later = c.s;
        } else {
            now += 23h + 59min;
            m.interstitial_homepage_JuNum_before = c.n;
            m.show_interstitial_homepage_num_before = c.s;
        }
        for (int back : c.yes) {
            m.HomeBack = back;
            EXPECT_TRUE(m.ShowInterstitial_homepage_Ad())
                << "N=" << c.n << " S=" << c.s << " HomeBack=" << back;
        }
        for (int back : c.no) {
            m.HomeBack = back;
            EXPECT_FALSE(m.ShowInterstitial_homepage_Ad())
                << "N=" << c.n << " S=" << c.s << " HomeBack=" << back;
        }
    }
}

TEST_F(UserModelTest, NoHomePageInterstitialWhenItsCycleIsZero) {
    frame = 1;
    UserModel m = Make();
    m.interstitial_homepage_JuNum_before = 0;
    EXPECT_FALSE(m.ShowInterstitial_homepage_Ad());
    // The later cycle still has its default of 3 here, yet a zero in the earlier one goes on
    // blocking.
    now += 48h;  // also after the new-player period
    EXPECT_FALSE(m.ShowInterstitial_homepage_Ad());
    m.interstitial_homepage_JuNum_before = 5;
    m.interstitial_homepage_JuNum_later = 0;
    EXPECT_FALSE(m.ShowInterstitial_homepage_Ad());
}

TEST_F(UserModelTest, GameOverInterstitialIsAlwaysAllowed) {
    UserModel m = Make();
    // A zero cycle blocks the home page interstitial, but has no such effect here.
    m.interstitial_gameover_JuNum_before = 0;
    m.show_interstitial_gameover_num_before = 0;
    m.interstitial_gameover_JuNum_later = 7;
    EXPECT_TRUE(m.ShowInterstitial_gameover_Ad());
}

}  // namespace
}  // namespace pellora
