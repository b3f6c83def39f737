// Rasterised SVG pixels kept between runs: read back only when sound, otherwise made again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Loads one red SVG again and again while its cache entry is kept, swapped, damaged or impossible
// to write, and looks at the colour that reaches the screen. The fixture points the static cache
// folder into a temporary directory, and DrawFresh loads the file anew for each drawing, so pixels
// can come from the entry or from the rasteriser. Green pixels planted under the red picture's key
// tell the two apart: green means the entry was used, red means the SVG was rasterised. The last
// test checks only how the default folder follows the environment.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};

// Binary mode keeps each byte as stored, zeros included.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SpriteCacheTest : public HeadlessRenderTest {
protected:
    SpriteCacheTest() : HeadlessRenderTest("render", 200, 200) {}
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        SpriteCache::SetFolder(m_Dir.path() / "cache");
        m_Svg = m_Dir.path() / "red.svg";
        std::ofstream(m_Svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                             << R"(<rect width="40" height="40" fill="#ff0000"/></svg>)";
        // 20 px per unit, as the camera draws: rasterised at its own 40x40.
        std::ofstream(m_Dir.path() / "red.sprite.json") << R"({"pixelsPerUnit": 20})";
        GameObject::Create("Cam")->AddComponent<Camera>();
    }
    void TearDown() override {
        SpriteCache::SetFolder({});
        SpriteCache::SetShippedFolder({});
        HeadlessRenderTest::TearDown();
    }

    // The picture, freshly loaded (as a new run loads it), drawn at its own size; the colour at its centre.
    Rgb DrawFresh() {
        // The earlier object sits at the same place, so it is hidden to leave the new sprite alone
        // at the centre.
        if (m_Shown) m_Shown->SetActive(false);
        m_Shown = GameObject::Create("Shown");
        m_Shown->AddComponent<SpriteRenderer>()->sprite = Sprite::LoadFile(m_Svg);
        auto px = Draw();
        return PixelAt(px.get(), 100, 100);
    }
    // The key comes from the file's content at the time of the call, so after an edit this names a
    // different entry.
    std::filesystem::path Entry() { return SpriteCache::EntryPath(SpriteCache::ContentKey(m_Svg), 40, 40); }
    // The caller owns the surface and must free it; Store does not take it over.
    static SDL_Surface* Filled(Uint32 argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        return s;
    }

    TempDir m_Dir;
    std::filesystem::path m_Svg;
    GameObject* m_Shown = nullptr;
};

TEST_F(SpriteCacheTest, ASecondLoadDrawsTheKeptPixelsOfThatContentAndSize) {
    EXPECT_EQ(DrawFresh(), kRed);
    ASSERT_TRUE(std::filesystem::exists(Entry()));
    SDL_Surface* kept = SpriteCache::Load(SpriteCache::ContentKey(m_Svg), 40, 40);
    ASSERT_TRUE(kept);
    EXPECT_EQ(PixelAt(kept, 20, 20), kRed);
    SDL_FreeSurface(kept);

    // What the entry holds is what is drawn: green pixels kept for this content show green.
    SDL_Surface* green = Filled(0xFF00FF00);
    ASSERT_TRUE(SpriteCache::Store(SpriteCache::ContentKey(m_Svg), 40, 40, green));
    SDL_FreeSurface(green);
    EXPECT_EQ(DrawFresh(), kGreen);

    // Other content is another entry: the edited file is rasterised, and kept beside the old one.
    std::ofstream(m_Svg, std::ios::app) << "<!-- edited -->";
    // The added XML comment changes the bytes but not the picture. Red instead of the planted
    // green shows that the key follows content, not the file name.
    EXPECT_EQ(DrawFresh(), kRed);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir.path() / "cache"),
                            std::filesystem::directory_iterator()),
              2);  // and nothing half-written
}

// Entries shipped with the game serve a first start: read when the cache has none, never
// written, and a damaged one is no entry.
TEST_F(SpriteCacheTest, ShippedEntriesServeAnEmptyCacheAndAreOnlyRead) {
    const auto shipped = m_Dir.path() / "shipped";
    // Made as the build makes them: by a run keeping its entries, here green pixels for the content.
    SpriteCache::SetFolder(shipped);
    SDL_Surface* green = Filled(0xFF00FF00);
    ASSERT_TRUE(SpriteCache::Store(SpriteCache::ContentKey(m_Svg), 40, 40, green));
    SDL_FreeSurface(green);
    const auto shippedEntry = Entry();
    const std::string made = ReadAll(shippedEntry);

    SpriteCache::SetFolder(m_Dir.path() / "cache");
    SpriteCache::SetShippedFolder(shipped);
    EXPECT_EQ(DrawFresh(), kGreen) << "read from the shipped folder";
    EXPECT_FALSE(std::filesystem::exists(m_Dir.path() / "cache")) << "nothing made, nothing kept";
    // Without a cache folder of its own the shipped entries still serve.
    SpriteCache::SetFolder({});
    EXPECT_EQ(DrawFresh(), kGreen);
    SpriteCache::SetFolder(m_Dir.path() / "cache");

    // The cache's own entry comes first.
    SDL_Surface* red = Filled(0xFFFF0000);
    ASSERT_TRUE(SpriteCache::Store(SpriteCache::ContentKey(m_Svg), 40, 40, red));
    SDL_FreeSurface(red);
    EXPECT_EQ(DrawFresh(), kRed);
    std::filesystem::remove_all(m_Dir.path() / "cache");

    // A damaged shipped entry is rasterised over, and the cache keeps the new pixels, not the shipped file.
    std::string bytes = made;
    bytes[bytes.size() - 7] ^= 0x40;
    std::ofstream(shippedEntry, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(DrawFresh(), kRed);
    EXPECT_TRUE(std::filesystem::exists(Entry()));
    EXPECT_EQ(ReadAll(shippedEntry), bytes);
    SpriteCache::SetShippedFolder({});
}

TEST_F(SpriteCacheTest, ADamagedOrForeignEntryIsNeverDrawnAndIsReplaced) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The offsets follow the layout of an entry: magic at 0, version at 8, size from 12, content
    // key around 40. They must move with it if the layout changes. Each edit really alters the
    // bytes; the key case picks 'b' when an 'a' is already there. The changed pixel keeps the
    // length right, so a length check alone would miss it.
    const Case cases[] = {
        {"a pixel changed", [](std::string& b) { b[b.size() - 7] ^= 0x40; }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 4); }},
        {"a byte more", [](std::string& b) { b += '\0'; }},
        {"cut inside its header", [](std::string& b) { b.resize(20); }},
        {"another magic", [](std::string& b) { b[0] = 'X'; }},
        {"another rasteriser version", [](std::string& b) { b[8] ^= 1; }},
        {"made for another size", [](std::string& b) { b[12] ^= 1; }},
        {"of another picture's content", [](std::string& b) { b[40] = b[40] == 'a' ? 'b' : 'a'; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A green entry, then damaged: drawn, it must come out as the picture really is.
        SDL_Surface* green = Filled(0xFF00FF00);
        // Stored anew for each case, because the case before ended with a sound red entry.
        ASSERT_TRUE(SpriteCache::Store(SpriteCache::ContentKey(m_Svg), 40, 40, green));
        SDL_FreeSurface(green);
        std::string bytes = ReadAll(Entry());
        c.damage(bytes);
        std::ofstream(Entry(), std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(SpriteCache::Load(SpriteCache::ContentKey(m_Svg), 40, 40), nullptr);
        EXPECT_EQ(DrawFresh(), kRed);
        // Drawing must also have written a sound entry over the damaged one, or each later run
        // would rasterise again.
        SDL_Surface* replaced = SpriteCache::Load(SpriteCache::ContentKey(m_Svg), 40, 40);
        ASSERT_TRUE(replaced);
        EXPECT_EQ(PixelAt(replaced, 20, 20), kRed);
        SDL_FreeSurface(replaced);
    }
}

TEST_F(SpriteCacheTest, AnEntryThatIsNotARegularFileIsRasterisedAgainWithoutWaiting) {
    for (const char* what : {"FIFO", "folder"}) {
        SCOPED_TRACE(what);
        std::filesystem::create_directories(Entry().parent_path());
        std::filesystem::remove_all(Entry());
        if (std::string(what) == "FIFO")
            ASSERT_EQ(::mkfifo(Entry().c_str(), 0600), 0);  // opened for reading, it would wait for a writer
        else
            std::filesystem::create_directories(Entry() / "inside");
        EXPECT_EQ(SpriteCache::Load(SpriteCache::ContentKey(m_Svg), 40, 40), nullptr);
        EXPECT_EQ(DrawFresh(), kRed);
    }
}

// SDL's allocator, watched: the largest block asked for while it is installed.
class LargestAllocation {
public:
    LargestAllocation() {
        SDL_GetMemoryFunctions(&s_Malloc, &s_Calloc, &s_Realloc, &s_Free);
        s_Largest = 0;
        SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, s_Free);
    }
    ~LargestAllocation() { SDL_SetMemoryFunctions(s_Malloc, s_Calloc, s_Realloc, s_Free); }
    static std::size_t Largest() { return s_Largest; }

private:
    static void* Malloc(std::size_t n) { return s_Malloc(Note(n)); }
    static void* Calloc(std::size_t count, std::size_t n) { return s_Calloc(count, Note(count * n) / count); }
    static void* Realloc(void* p, std::size_t n) { return s_Realloc(p, Note(n)); }
    static std::size_t Note(std::size_t n) { return s_Largest = std::max(s_Largest, n), n; }
    static inline SDL_malloc_func s_Malloc;
    static inline SDL_calloc_func s_Calloc;
    static inline SDL_realloc_func s_Realloc;
    static inline SDL_free_func s_Free;
    static inline std::size_t s_Largest = 0;
};

TEST_F(SpriteCacheTest, AnEntryClaimingMorePixelsThanItHoldsCostsNothingToReject) {
    SDL_Surface* green = Filled(0xFF00FF00);
    ASSERT_TRUE(SpriteCache::Store(SpriteCache::ContentKey(m_Svg), 40, 40, green));
    SDL_FreeSurface(green);
    // The header says 16384 x 16384 (1 GiB of pixels, within the cap); the file holds 100 bytes more.
    std::string bytes = ReadAll(Entry()).substr(0, 200);
    const std::uint32_t side = 16384;
    std::memcpy(bytes.data() + 20, &side, 4);
    std::memcpy(bytes.data() + 24, &side, 4);
    std::ofstream(Entry(), std::ios::binary | std::ios::trunc) << bytes;
    {
        LargestAllocation watch;
        EXPECT_EQ(SpriteCache::Load(SpriteCache::ContentKey(m_Svg), 40, 40), nullptr);
        EXPECT_LT(LargestAllocation::Largest(), 1u << 20);
    }
    EXPECT_EQ(DrawFresh(), kRed);
}

TEST_F(SpriteCacheTest, TemporaryFilesOfKilledWritersGoOnceAnEntryIsKept) {
    const std::filesystem::path folder = m_Dir.path() / "cache";
    std::filesystem::create_directories(folder);
    const std::string entryName = Entry().filename().string();
    auto make = [&](const std::string& name, int ageSeconds) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << "half an entry";
        const timespec times[2] = {{std::time(nullptr) - ageSeconds, 0},
                                   {std::time(nullptr) - ageSeconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        return file;
    };
    const auto stale = make(entryName + ".tmp4242-0", 3600);
    const auto otherStale = make(std::string(64, 'c') + "-8x8.pixels.tmp17-3", 3600);
    const auto young = make(entryName + ".tmp4243-0", 5);  // may be a start writing right now
    const auto locked = make(entryName + ".tmp4244-1", 3600);
    const auto notOurs = make("notes.txt", 3600);
    const int holder = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);  // a writer still at work
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    EXPECT_EQ(DrawFresh(), kRed);  // rasterised and kept: the clean-up runs
    ::close(holder);
    EXPECT_TRUE(std::filesystem::exists(Entry()));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(otherStale));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(locked));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
}

TEST_F(SpriteCacheTest, WithoutAUsableFolderNothingIsKeptAndPicturesStillDraw) {
    // A plain file stands where the cache folder should be, so no entry can be created below it.
    std::ofstream(m_Dir.path() / "file") << "not a folder";
    SpriteCache::SetFolder(m_Dir.path() / "file");
    EXPECT_EQ(DrawFresh(), kRed);
    EXPECT_FALSE(std::filesystem::is_directory(m_Dir.path() / "file"));
    SpriteCache::SetFolder({});
    EXPECT_EQ(DrawFresh(), kRed);
    // SetUp named this folder, but nothing was drawn while it was set, and naming it does not
    // create it.
    EXPECT_FALSE(std::filesystem::exists(m_Dir.path() / "cache"));
}

TEST(SpriteCacheFolder, FollowsXdgCacheHomeElseTheHomeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // How the folder is chosen is BaseDirectories' (tested there); this is the cache's place in it.
    TempDir dir;
    const std::string cache = (dir.path() / "cache").string(), home = (dir.path() / "home").string();
    const std::string inCache = cache + "/pellora/sprites", inHome = home + "/.cache/pellora/sprites";
    const Case cases[] = {
        {cache.c_str(), home.c_str(), inCache.c_str()},
        {nullptr, home.c_str(), inHome.c_str()},
        {nullptr, nullptr, ""},
    };
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(SpriteCache::DefaultFolder().string(), c.folder);
    }
    savedXdg ? setenv("XDG_CACHE_HOME", xdgBefore.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    savedHome ? setenv("HOME", homeBefore.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace pellora::test
