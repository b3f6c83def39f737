/*
 * Loads the player's stored flags, counters and date-times once in the constructor, then serves
 * them from memory while the setters write changes through to PlayerPrefs. It also paces homepage
 * interstitials from two clocks: the frame clock measures the gaps since the last ads, and the
 * wall clock decides whether the new-player period is over. Rewarded videos reach it through
 * SDKMgr::WatchVideoClose, to which it is subscribed for as long as it lives.
 */
#include "services/UserModel.h"

#include <fmt/format.h>
#include <time.h>

#include <cstdio>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/SDKMgr.h"
#include "tools/UtilTools.h"

namespace pellora {

namespace {
using std::chrono::system_clock;

// Reads a whole number of exactly `digits` digits at `pos`.
bool Digits(const std::string& s, size_t pos, size_t digits, int& out) {
    // Checked before any character is read. On failure out may hold a partial number, so callers
    // must use it only after true.
    if (pos + digits > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
}  // namespace

UserModel::UserModel(Clocks clocks) : m_Clocks(std::move(clocks)) {
    // Needs m_Clocks, already set by the initialiser list, since a missing key reads as now.
    m_CloseRate = ReadDateTime("m_CloseRate");
    m_ShowRateNum = PlayerPrefs::GetInt("ShowRateNum", 0);
    m_NewInstal = PlayerPrefs::GetBool("m_NewInstal", true);
    DateTime now = m_Clocks.now();
    m_CurrentOpenTime = now;
    // Each calendar day has its own key; earlier days' keys stay as they are.
    std::string today = UtilTools::ToTimeYYYYMMDD(now);
    // Counts this opening too: with 2 stored for today, the model holds and stores 3. On a new day
    // the key is missing and the count is 1.
    m_OpenNum = PlayerPrefs::GetInt(today, 0) + 1;
    PlayerPrefs::SetInt(today, m_OpenNum);
    m_ShowNotNetNum = PlayerPrefs::GetInt(kShowNotNetNumKey, 0);
    m_AgreedGDPR = PlayerPrefs::GetBool("m_AgreedGDPR", false);
    m_IsStartOneDay = PlayerPrefs::GetBool("UserModelIsFristPlayGame", true);
    m_FacebookLoginRewarded = PlayerPrefs::GetBool("UserModelIsFacebookLoginRewarded", false);
    m_HasEnteredGame = PlayerPrefs::GetBool("UserModelHasEnteredGame", false);
    // Stored on the first run, so the new-player period counts from the first opening, not from
    // each one.
    bool firstOpenKnown = PlayerPrefs::HasKey(kFristOpenTimeKey);
    // ReadDateTime never writes, so a missing key must be noticed separately and the value stored
    // below.
    m_FristOpenTime = ReadDateTime(kFristOpenTimeKey);
    if (!firstOpenKnown) PlayerPrefs::SetString(kFristOpenTimeKey, FormatDateTime(m_FristOpenTime));
    m_FirstOpenApp = PlayerPrefs::GetBool("m_FirstOpenApp", true);
    m_FirstBoold = PlayerPrefs::GetBool("m_FirstBoold", true);
    m_FirstPassLevel = PlayerPrefs::GetBool("m_FirstPassLevel", true);
    m_FirstHeCheng = PlayerPrefs::GetBool("m_FirstHeCheng", true);
    m_FirstShowBox = PlayerPrefs::GetBool("m_FirstShowBox", true);
    m_FirstClickBox = PlayerPrefs::GetBool("m_FirstClickBox", true);
    m_FirstClickBoxFree = PlayerPrefs::GetBool("m_FirstClickBoxFree", true);
    m_FirstDefeatedLevel = PlayerPrefs::GetBool("m_FirstDefeatedLevel", true);
    m_FirstGameTime = PlayerPrefs::GetBool("m_FirstGameTime", true);
    m_FirstCloseApp = PlayerPrefs::GetBool("m_FirstCloseApp", true);
    m_VideoNum = PlayerPrefs::GetInt("m_VideoNum", 0);
    // Every completed, rewarded video counts here.
    SDKMgr::WatchVideoClose.Add(Delegate<void()>(this, &UserModel::SetVideoTime));
}

UserModel::~UserModel() {
    // The delegate must name the same object and method as the one added, or the static event
    // would keep a pointer to a destroyed model.
    SDKMgr::WatchVideoClose.Remove(Delegate<void()>(this, &UserModel::SetVideoTime));
}

double UserModel::FrameTime() const {
    return m_Clocks.frameTime ? m_Clocks.frameTime() : Time::time();
}

// Returns now for a missing key without a warning, and with one for text that does not parse.
UserModel::DateTime UserModel::ReadDateTime(const std::string& key) {
    DateTime now = m_Clocks.now();
    if (!PlayerPrefs::HasKey(key)) return now;
    std::string text = PlayerPrefs::GetString(key, "");
    if (auto parsed = ParseDateTime(text)) return *parsed;
    Debug::LogWarning(fmt::format(
        "user model: the stored date-time under \"{}\" does not parse (\"{}\"); using now", key, text));
    return now;
}

void UserModel::SetMilestone(bool& field, const char* key, bool value) {
    field = false;
    PlayerPrefs::SetBool(key, value);
}

void UserModel::SetNewInstal(bool value) {
    m_NewInstal = value;
    PlayerPrefs::SetBool("m_NewInstal", value);
}

void UserModel::SetAgreedGDPR(bool value) {
    m_AgreedGDPR = value;
    PlayerPrefs::SetBool("m_AgreedGDPR", value);
    if (!value) {
        Debug::Log("gdpr _________________________");
        // This also removes the consent flag written just above; a missing flag loads as false, so
        // the next start still reads "not agreed". Today's open count goes too and starts again
        // from 1.
        PlayerPrefs::DeleteAll();
    }
}

void UserModel::SetIsFristPlayGame(bool value) {
    m_IsStartOneDay = value;
    PlayerPrefs::SetBool("UserModelIsFristPlayGame", value);
}

void UserModel::SetIsFacebookLoginRewarded(bool value) {
    m_FacebookLoginRewarded = value;
    PlayerPrefs::SetBool("UserModelIsFacebookLoginRewarded", value);
}

void UserModel::SetHasEnteredGame(bool value) {
    m_HasEnteredGame = value;
    PlayerPrefs::SetBool("UserModelHasEnteredGame", value);
}

void UserModel::SetShowNotNetNum(int value) {
    m_ShowNotNetNum = value;
    PlayerPrefs::SetInt(kShowNotNetNumKey, value);
}

void UserModel::SetVideoNum(int value) {
    m_VideoNum = value;
    PlayerPrefs::SetInt("m_VideoNum", value);
}

void UserModel::SetShowRateNum(int value) {
    m_ShowRateNum = value;
    PlayerPrefs::SetInt("ShowRateNum", value);
}

void UserModel::SetCloseRate(DateTime value) {
    m_CloseRate = value;
    PlayerPrefs::SetString("m_CloseRate", FormatDateTime(value));
}

void UserModel::SetInterstitialAdTimeSetCD() {
    LastShowNextAdTime = static_cast<float>(FrameTime());
}

// Runs for each rewarded video the event reports; it restarts the cd2 wait and stores the new
// total.
void UserModel::SetVideoTime() {
    LastVideoAdTime = static_cast<float>(FrameTime());
    SetVideoNum(VideoNum() + 1);
}

bool UserModel::ShowInterstitial_homepage_Ad() const {
    float frame = static_cast<float>(FrameTime());
    // Strictly greater, so even a wait of 0 blocks an ad in the same instant. Both time marks
    // start at 0, so the first wait counts from the frame clock's zero.
    if (!(frame - LastShowNextAdTime > static_cast<float>(cd1))) return false;
    if (!(frame - LastVideoAdTime > static_cast<float>(cd2))) return false;
    // Tested before the period is known, so a zero here turns homepage ads off in both periods. It
    // also keeps the remainder below from dividing by zero.
    if (interstitial_homepage_JuNum_before == 0) return false;
    double hours = std::chrono::duration<double, std::ratio<3600>>(m_Clocks.now() - m_FristOpenTime).count();
    int n, s;
    // Exactly gameHour hours after the first opening already counts as later.
    if (hours < gameHour) {
        n = interstitial_homepage_JuNum_before;
        s = show_interstitial_homepage_num_before;
    } else {
        n = interstitial_homepage_JuNum_later;
        if (n == 0) return false;
        s = show_interstitial_homepage_num_later;
    }
    // HomeBack runs in cycles of n, and the last s places of each cycle show an ad. A remainder of
    // 0 is place n, the last one. With n = 5 and s = 1, HomeBack 4 gives 5 - 4 = 1, no ad;
    // HomeBack 5 gives 5 - 5 = 0, an ad.
    int r = HomeBack % n;
    if (r == 0) r = n;
    return (n - r) < s;
}

std::string UserModel::FormatDateTime(DateTime time) {
    // Fractions of a second are dropped, so a time read back can be up to a second earlier than
    // the one formatted.
    std::time_t tt = system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm tm{};
    localtime_r(&tt, &tm);
    long offset = tm.tm_gmtoff;  // seconds east of UTC
    char sign = offset < 0 ? '-' : '+';
    // Made positive before dividing, so the minus sign appears once: -12600 seconds becomes 3 and
    // 30, written "-03:30".
    if (offset < 0) offset = -offset;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, sign, offset / 3600, offset / 60 % 60);
}

std::optional<UserModel::DateTime> UserModel::ParseDateTime(const std::string& text) {
    // yyyy-MM-ddTHH:mm:ss followed by Z, +hh:mm or -hh:mm (none: local time).
    int year, month, day, hour, minute, second;
    // The length test comes first, so the fixed positions below exist, and each number is set
    // before it is used.
    if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    using namespace std::chrono;
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // The calendar check refuses dates such as 30 February; hour 24 and second 60 are refused as
    // well.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    seconds clock = hours(hour) + minutes(minute) + seconds(second);
    std::string zone = text.substr(19);
    if (zone.empty()) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // A negative value lets mktime decide whether daylight saving time applies on that date.
        tm.tm_isdst = -1;
        std::time_t tt = mktime(&tm);
        if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
        return system_clock::from_time_t(tt);
    }
    seconds offset{0};
    if (zone != "Z") {
        int oh, om;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, oh) ||
            zone[3] != ':' || !Digits(zone, 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offset = hours(oh) + minutes(om);
        if (zone[0] == '-') offset = -offset;
    }
    // Local time is UTC plus the offset, so the offset is subtracted: 18:05:09+01:00 is 17:05:09
    // UTC.
    return time_point_cast<system_clock::duration>(sys_days(date) + clock - offset);
}

}  // namespace pellora
