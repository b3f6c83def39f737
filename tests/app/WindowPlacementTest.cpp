// The window from one start to the next: the last size and place come back when they still fit a
// display; --window and headless runs take the command line's size; what no longer fits falls
// back to the default size, centred, itself shrunk to a display shorter than it. (The dummy video
// driver has one 1024x768 display.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/WindowPlacement.h"
#include "core/GameSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(WindowPlacement, TheLastSizeAndPlaceComeBackWhenTheyStillFit) {
    TempDir data;
    PlayerPrefs::Open(data.path());
    AppOptions o;
    auto remember = [](int x, int y, int w, int h) {
        PlayerPrefs::SetInt(WindowPlacement::kXKey, x);
        PlayerPrefs::SetInt(WindowPlacement::kYKey, y);
        PlayerPrefs::SetInt(WindowPlacement::kWidthKey, w);
        PlayerPrefs::SetInt(WindowPlacement::kHeightKey, h);
    };
    WindowOptions w = WindowPlacement::Choose(o);
    // Nothing remembered: the default, which is taller than the display: 90 % of its height, same shape.
    EXPECT_EQ(w.height, 691);
    EXPECT_EQ(w.width, 388);
    EXPECT_EQ(w.x, WindowOptions::kCentred);

    remember(100, 50, 600, 500);
    PlayerPrefs::SetBool(GameSettings::kFullscreenKey, true);
    w = WindowPlacement::Choose(o);
    EXPECT_EQ(w.width, 600);
    EXPECT_EQ(w.height, 500);
    EXPECT_EQ(w.x, 100);
    EXPECT_EQ(w.y, 50);
    EXPECT_TRUE(w.fullscreen);

    remember(900, 50, 600, 500);
    w = WindowPlacement::Choose(o);
    EXPECT_EQ(w.width, 600) << "the size still fits";
    EXPECT_EQ(w.x, WindowOptions::kCentred) << "the place off the display does not";

    remember(0, 0, 1900, 1200);
    w = WindowPlacement::Choose(o);
    EXPECT_EQ(w.height, 691) << "a size the display no longer holds: the default (fitted)";
    EXPECT_EQ(w.width, 388);
    EXPECT_EQ(w.x, WindowOptions::kCentred);

    remember(10, 10, 600, 500);
    AppOptions given;
    given.windowGiven = true;
    given.windowWidth = 300;
    given.windowHeight = 400;
    w = WindowPlacement::Choose(given);
    EXPECT_EQ(w.width, 300) << "--window wins";
    AppOptions headless;
    headless.headless = true;
    w = WindowPlacement::Choose(headless);
    EXPECT_EQ(w.width, 540) << "headless frames never depend on the last run";
    EXPECT_FALSE(w.fullscreen);
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace pellora::test
