// Headless frames are drawn only when a screenshot needs them.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>


#include "platform/render/RenderTestSupport.h"
#include "platform/render/ScreenCapture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

class HeadlessDrawingTest : public HeadlessRenderTest {
protected:
    HeadlessDrawingTest() : HeadlessRenderTest("render", 200, 200) {}
    void TearDown() override {
        ScreenCapture::Clear();
        HeadlessRenderTest::TearDown();
    }
};

TEST_F(HeadlessDrawingTest, OnlyTheFramesOfScreenshotsAreDrawn) {
    TempDir dir;
    engine->LoadSceneNow("Small");
    ScreenCapture::Schedule(dir.path() / "four.png", 4);
    Frames(3);
    EXPECT_EQ(render().framesDrawn(), 0u);
    EXPECT_TRUE(render().drawOrder().empty());  // not even sorted
    Frames(1);
    EXPECT_EQ(render().framesDrawn(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "four.png"));
    // The game's own capture asks for the frame being made.
    ScreenCapture::CaptureScreenshot((dir.path() / "game.png").string());
    Frames(5);
    EXPECT_EQ(render().framesDrawn(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "game.png"));
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A screenshot replaces its file whole or not at all: a failed write keeps the file that was there.
TEST_F(HeadlessDrawingTest, AScreenshotReplacesItsFileOnlyWhenWrittenWhole) {
    TempDir dir;
    engine->LoadSceneNow("Small");
    Frames(1);
    const auto shot = dir.path() / "shot.png";
    const std::string before(4096, 'k');
    { std::ofstream(shot, std::ios::binary) << before; }

    // Files may grow to 100 bytes only: the picture cannot be written (EFBIG, not a signal).
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = render().SavePng(shot);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(shot), before);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"shot.png"}));  // no temporary file left

    // A folder of that name stays a folder, with what it holds.
    std::filesystem::create_directory(dir.path() / "folder.png");
    { std::ofstream(dir.path() / "folder.png" / "inside") << "x"; }
    EXPECT_FALSE(render().SavePng(dir.path() / "folder.png"));
    EXPECT_EQ(ReadText(dir.path() / "folder.png" / "inside"), "x");

    // A good write replaces the file with the picture.
    ASSERT_TRUE(render().SavePng(shot));
    SurfacePtr picture(IMG_Load(shot.string().c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 200);
    EXPECT_EQ(std::filesystem::status(shot).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder.png", "shot.png"}));
}

}  // namespace
}  // namespace pellora::test
