/*
 * Writes real log files in temporary folders and reads them back, first through LogFile alone and
 * then through Debug, which puts a time and level before each message. Rotation is checked by file
 * sizes and contents, the default location by changing the environment. Logs are closed before
 * their files are read, so the checks see finished files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/ProgramRun.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogFile.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

TEST(LogFile, RotatesWhenFullAndKeepsOnlyTheNewestCopies) {
    TempDir dir;
    const fs::path file = dir.path() / "state" / "pellora" / "pellora.log";  // the folder is made
    const std::string line(99, 'x');                                         // 100 bytes with its newline
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 1000)) << error;
        for (int i = 0; i < 40; ++i) log.WriteLine(line);
        log.WriteLine("last");
    }
    // Four files' worth of lines and one more: the oldest file is dropped, two full copies stay.
    EXPECT_EQ(ReadText(file), "last\n");
    EXPECT_EQ(fs::file_size(file.string() + ".1"), 1000u);
    EXPECT_EQ(fs::file_size(file.string() + ".2"), 1000u);
    EXPECT_FALSE(fs::exists(file.string() + ".3"));

    // A log already full when opened starts a new file; one with room is appended to.
    {
        LogFile log;
        std::string error;
        // The file holds "last" and its newline, 5 bytes: reaching the limit exactly already
        // counts as full.
        ASSERT_TRUE(log.Open(file, error, 5)) << error;
        log.WriteLine("x");
    }
    EXPECT_EQ(ReadText(file), "x\n");
    EXPECT_EQ(ReadText(file.string() + ".1"), "last\n");
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 1000)) << error;
        log.WriteLine("y");
    }
    EXPECT_EQ(ReadText(file), "x\ny\n");
}

TEST(LogFile, AFolderThatCannotBeMadeIsAnError) {
    TempDir dir;
    // A regular file where a folder is needed makes creation fail whatever rights the user running
    // the test has.
    std::ofstream(dir.path() / "file") << "not a folder";
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.Open(dir.path() / "file" / "pellora.log", error));
    EXPECT_FALSE(log.IsOpen());
    EXPECT_NE(error.find("log folder"), std::string::npos) << error;
}

// Sets environment variables for one test and puts them back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied, because the pointer from getenv may not survive the change
        // below. An empty optional means the variable was not set, which differs from set but
        // empty.
        m_Saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Backwards, so that a variable set twice ends with the value it had before the first
        // change.
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

TEST(LogFile, TheDefaultPlaceIsTheXdgStateFolder) {
    struct Case {
        const char* state;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/state", "/home/p", "/var/state/pellora/pellora.log"},
        {nullptr, "/home/p", "/home/p/.local/state/pellora/pellora.log"},
        {"", "/home/p", "/home/p/.local/state/pellora/pellora.log"},
        {"relative/state", "/home/p", "/home/p/.local/state/pellora/pellora.log"},  // relative: ignored
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Made anew in each round, so every case starts from the real environment and not from the
        // case before.
        ScopedEnv env;
        env.Set("XDG_STATE_HOME", c.state);
        env.Set("HOME", c.home);
        EXPECT_EQ(LogFile::DefaultPath().string(), c.expected);
    }
}

TEST(DebugLog, TheFileGetsEveryLineWithItsTimeAndLevel) {
    TempDir dir;
    const fs::path file = dir.path() / "pellora.log";
    std::string error;
    ASSERT_TRUE(Debug::OpenLogFile(file, error)) << error;
    EXPECT_EQ(Debug::LogFilePath(), file);
    Debug::Log("a debug line");
    Debug::LogWarning("a warning");
    Debug::LogError("an error\nwith a second line");
    Debug::CloseLogFile();
    EXPECT_EQ(Debug::LogFilePath(), fs::path());
    // Must neither reach the closed file nor open it again; the last search for this text relies
    // on it.
    Debug::Log("after closing");
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("Z [log] a debug line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Z [warning] a warning\n"), std::string::npos) << text;
    // The line break inside the message is written as a backslash and an n, which keeps one
    // message on one line of the file.
    EXPECT_NE(text.find("Z [error] an error\\nwith a second line\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after closing"), std::string::npos);
    EXPECT_EQ(text.compare(0, 2, "20"), 0) << text;  // an ISO date first
}

}  // namespace
}  // namespace pellora::test
