/*
 * Checks IOUtil against real files below a temporary directory that belongs to one test. Write
 * lays out input with the standard library, the IOUtil call under test runs, and Read and Files
 * inspect the outcome. Read itself goes through IOUtil::GetFileText, so it shares that function's
 * treatment of missing files and byte order marks. Several tests change permission bits, which
 * have to be opened again before the tree can be removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "tools/IOUtil.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Owns the directory root and offers helpers that take paths relative to it.
class IOUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart. A directory left over under the
        // same name is removed first, so each test starts empty.
        root =
            fs::temp_directory_path() / ("pellora_ioutil_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // The error-code overloads report failure without throwing, so cleanup cannot raise an
        // exception out of TearDown.
        std::error_code ec;
        // Restores access to root alone, not to directories below it. A test that locks a filled
        // subdirectory has to unlock it itself.
        fs::permissions(root, fs::perms::all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    std::string P(const std::string& rel) const { return (root / rel).string(); }
    // Creates the parent directories on the way. The stream is a temporary that closes at the end
    // of the statement, so the content is on disk when the call returns. Binary mode keeps the
    // bytes as given.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // An empty result does not prove that a file exists, since a missing one reads as empty too.
    // Tests that care check fs::exists as well.
    std::string Read(const std::string& rel) const { return IOUtil::GetFileText(P(rel)); }

    // Every file under dir, relative and sorted.
    std::vector<std::string> Files(const std::string& rel) const {
        std::vector<std::string> out;
        // The iterator does not descend into directory symlinks by default, so a link loop cannot
        // trap it. Empty directories leave no trace in the result.
        for (const auto& e : fs::recursive_directory_iterator(root / rel))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root / rel).string());
        // Directory iteration has no defined order, so the list is sorted to make comparisons
        // stable.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;
};

TEST_F(IOUtilTest, TextFilesRoundTrip) {
    IOUtil::CreateTextFile(P("a.txt"), "first\n第二行");
    EXPECT_EQ(Read("a.txt"), "first\n第二行");
    IOUtil::CreateTextFile(P("a.txt"), std::string("short"));  // replaces, no leftover tail
    EXPECT_EQ(Read("a.txt"), "short");
    // The explicit length of 8 covers 3 + 1 + 4 bytes; read as a C string, the text would end
    // after nul.
    IOUtil::CreateTextFile(P("a.txt"), std::string_view("nul\0byte", 8));
    EXPECT_EQ(Read("a.txt"), std::string("nul\0byte", 8));
    IOUtil::CreateTextFile(P("empty.txt"), "");
    EXPECT_TRUE(fs::exists(P("empty.txt")));
    EXPECT_EQ(Read("empty.txt"), "");
}

TEST_F(IOUtilTest, ReadingSkipsTheByteOrderMarkAndMissingFilesAreEmpty) {
    Write("bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(Read("bom.txt"), "hello");
    EXPECT_EQ(Read("missing.txt"), "");
    fs::create_directory(P("dir"));
    EXPECT_EQ(Read("dir"), "");
}

TEST_F(IOUtilTest, WriteFailuresRaise) {
    try {
        // The cast selects the const char* overload. The null is caught before the file is opened,
        // so no empty file is left behind, as the check after the catch shows.
        IOUtil::CreateTextFile(P("x.txt"), static_cast<const char*>(nullptr));
        ADD_FAILURE();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "content");
    }
    EXPECT_FALSE(fs::exists(P("x.txt")));
    // Missing parent directories are an error here; the function does not create them.
    EXPECT_THROW(IOUtil::CreateTextFile(P("no/such/dir/x.txt"), "text"), IOError);
    if (::geteuid() != 0) {  // permission bits do not bind root
        fs::create_directory(P("locked"));
        // Without the write bit no new entry can be made in the directory.
        fs::permissions(P("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(IOUtil::CreateTextFile(P("locked/x.txt"), "text"), IOError);
    }
}

TEST_F(IOUtilTest, DeleteFileRemovesOnlyFiles) {
    Write("a.txt", "x");
    IOUtil::DeleteFile(P("a.txt"));
    EXPECT_FALSE(fs::exists(P("a.txt")));
    IOUtil::DeleteFile(P("a.txt"));  // already gone: nothing happens
    fs::create_directory(P("dir"));
    IOUtil::DeleteFile(P("dir"));
    EXPECT_TRUE(fs::is_directory(P("dir")));
}

// Meta files are recognised by the end of their name regardless of case, so a.txt.meta, B.META and
// a bare .meta are left out, while metadata.txt stays.
TEST_F(IOUtilTest, CopyDirectoryCopiesTheTreeWithoutMetaFiles) {
    Write("src/a.txt", "A");
    Write("src/a.txt.meta", "meta");
    Write("src/B.META", "meta");
    Write("src/.meta", "meta");
    Write("src/metadata.txt", "kept");
    Write("src/sub/c.txt", "C");
    Write("src/sub/deeper/d.txt", "D");
    fs::create_directories(P("src/emptydir"));
    // These modes are picked to be noticeable: group access without access for others on the
    // directory, and an execute bit on the file that must not carry over.
    fs::permissions(P("src/sub"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(P("src/a.txt"), fs::perms::owner_all);

    IOUtil::CopyDirectory(P("src"), P("dst"));

    EXPECT_EQ(Files("dst"),
              (std::vector<std::string>{"a.txt", "metadata.txt", "sub/c.txt", "sub/deeper/d.txt"}));
    EXPECT_EQ(Read("dst/sub/deeper/d.txt"), "D");
    EXPECT_TRUE(fs::is_directory(P("dst/emptydir")));
    // New directories take the source's permission bits, copied files are plain owner read-write.
    EXPECT_EQ(fs::status(P("dst/sub")).permissions(), fs::status(P("src/sub")).permissions());
    EXPECT_EQ(fs::status(P("dst/a.txt")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A file that exists in the destination is left alone even if the source changed, yet existing
// subdirectories are still entered, which is how sub/new.txt arrives.
TEST_F(IOUtilTest, CopyDirectoryTwiceCopiesNothingTheSecondTime) {
    Write("src/a.txt", "A");
    Write("src/sub/b.txt", "B");
    std::string dst = P("dst") + "/";  // a trailing separator is fine too
    IOUtil::CopyDirectory(P("src"), dst);
    // Changes in the destination survive, files new in the source arrive.
    Write("dst/a.txt", "edited");
    Write("src/sub/new.txt", "N");
    Write("src/a.txt", "changed");
    IOUtil::CopyDirectory(P("src"), dst);
    EXPECT_EQ(Read("dst/a.txt"), "edited");
    EXPECT_EQ(Read("dst/sub/b.txt"), "B");
    EXPECT_EQ(Read("dst/sub/new.txt"), "N");
    auto before = Files("dst");
    IOUtil::CopyDirectory(P("src"), dst);
    EXPECT_EQ(Files("dst"), before);
}

TEST_F(IOUtilTest, CopyDirectoryIntoItselfOrThroughALoopEnds) {
    Write("src/a.txt", "A");
    Write("src/sub/b.txt", "B");
    // Following this link would lead from src/sub/up back to src without end.
    fs::create_directory_symlink(root / "src", root / "src/sub/up");  // a link back to the top
    // The destination lies inside the source, so a copy that picked up its own output would nest
    // backup within backup.
    IOUtil::CopyDirectory(P("src"), P("src/backup"));
    EXPECT_EQ(Files("src/backup"), (std::vector<std::string>{"a.txt", "sub/b.txt"}));
}

TEST_F(IOUtilTest, CopyDirectoryFromAReadOnlySourceStillFills) {
    Write("src/a.txt", "A");
    // The destination ends up with these same bits. They may only take effect after the files are
    // in, because a directory without the write bit accepts no new entries from an ordinary user.
    fs::permissions(P("src"), fs::perms::owner_read | fs::perms::owner_exec);
    IOUtil::CopyDirectory(P("src"), P("dst"));
    EXPECT_EQ(Read("dst/a.txt"), "A");
    EXPECT_EQ(fs::status(P("dst")).permissions(), fs::perms::owner_read | fs::perms::owner_exec);
    // TearDown reopens only root, so both directories get their write bit back here; otherwise
    // their files could not be removed.
    fs::permissions(P("src"), fs::perms::owner_all);
    fs::permissions(P("dst"), fs::perms::owner_all);
}

TEST_F(IOUtilTest, CopyDirectoryFromAMissingSourceRaisesAndCreatesNothing) {
    // The source has to be checked before the destination is created, or a failed copy would leave
    // an empty directory.
    EXPECT_THROW(IOUtil::CopyDirectory(P("nowhere"), P("dst")), IOError);
    EXPECT_FALSE(fs::exists(P("dst")));
}

}  // namespace
}  // namespace pellora
