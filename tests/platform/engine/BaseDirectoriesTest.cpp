// The data, state and cache folders are chosen by one set of rules: the XDG variable when it names a
// folder that can be made and written, else the default below an absolute HOME, else none, with why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/BaseDirectories.h"
#include "platform/engine/Debug.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;
using Kind = BaseDirectories::Kind;

// Runs every row of a case table for each of the three folder kinds and checks which folder Find
// picks, that it was created, and what was reported. Each run sets the XDG variable and HOME,
// calls Find from inside a temporary folder, and then deletes what was made. A fallback to HOME
// with a reason must give one warning; finding no folder must give no warning but a problem text
// for the caller.
TEST(BaseDirectories, EachKindTakesAUsableVariableElseTheHomeDefaultElseNone) {
    TempDir dir;
    // Only names so far: neither folder exists, so Find has to create the whole path. The strings
    // must outlive the case table, which keeps pointers into them.
    const std::string home = (dir.path() / "home").string(), xdg = (dir.path() / "xdg").string();
    { std::ofstream(dir.path() / "afile") << "x"; }
    const std::string file = (dir.path() / "afile").string();
    // With the leading slash this makes 100001 characters, the count the warning is expected to
    // give in place of the path.
    const std::string huge(100000, 'a');
    const std::string hugeAbsolute = "/" + huge;
    enum Where { Variable, Home, None };
    struct Case {
        const char* what;
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        Where where;
        const char* said;  // in the warning (Home) or the problem (None); "" for neither
    };
    // /proc/1 is absolute and exists, but procfs lets nobody create folders in it, not even root,
    // so these rows also hold when the tests run as root.
    const Case cases[] = {
        {"a usable variable", xdg.c_str(), home.c_str(), Variable, ""},
        {"unset", nullptr, home.c_str(), Home, ""},
        {"empty is unset", "", home.c_str(), Home, ""},
        {"relative", "rel/dir", home.c_str(), Home, "'rel/dir' is not an absolute path"},
        {"cannot be created", "/proc/1", home.c_str(), Home,
         "'/proc/1' cannot be used: cannot create 'app/sub' in it: "},
        {"a file", file.c_str(), home.c_str(), Home, "cannot be used"},
        {"far too long", hugeAbsolute.c_str(), home.c_str(), Home, "(100001 characters) cannot be used"},
        {"no HOME", nullptr, nullptr, None, "is not set, and HOME is not set"},
        {"empty HOME", nullptr, "", None, "is not set, and HOME is empty"},
        {"relative HOME", nullptr, "rel/home", None, "HOME 'rel/home' is not an absolute path"},
        {"nothing usable", "/proc/1", "/proc/1", None,
         "'/proc/1' cannot be used: cannot create 'app/sub' in it: "},
    };
    const struct {
        Kind kind;
        const char* variable;
        const char* homeDefault;
    } kinds[] = {{Kind::Data, "XDG_DATA_HOME", ".local/share"},
                 {Kind::State, "XDG_STATE_HOME", ".local/state"},
                 {Kind::Cache, "XDG_CACHE_HOME", ".cache"}};
    std::vector<std::string> warnings;
    // The sink holds a reference to the local list, so it is removed at the end of the test before
    // the list goes away.
    Debug::SetSink([&](const std::string& level, const std::string& message) {
        if (level == "warning") warnings.push_back(message);
    });
    for (const auto& k : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.variable) + ": " + c.what);
            // Declared inside the loop, so it is destroyed before the next case sets its own
            // variables.
            ScopedEnv env;
            env.Set(k.variable, c.xdg);
            env.Set("HOME", c.home);
            warnings.clear();
            const fs::path cwd = fs::current_path();
            // If "rel/dir" or "rel/home" were wrongly used, it would appear in the temporary
            // folder, where the check below looks for it. The old folder is restored straight
            // after the call.
            fs::current_path(dir.path());
            const BaseDirectories::Found found = BaseDirectories::Find(k.kind, "app/sub");
            fs::current_path(cwd);
            switch (c.where) {
                case Variable:
                    EXPECT_EQ(found.folder, fs::path(xdg) / "app/sub");
                    break;
                case Home:
                    EXPECT_EQ(found.folder, fs::path(home) / k.homeDefault / "app/sub");
                    break;
                case None:
                    EXPECT_EQ(found.folder, fs::path());
                    break;
            }
            if (c.where != None) {
                EXPECT_TRUE(fs::is_directory(found.folder)) << "made";
                EXPECT_EQ(found.problem, "");
                // Fatal on a mismatch, because warnings[0] is read next.
                ASSERT_EQ(warnings.size(), *c.said ? 1u : 0u) << ::testing::PrintToString(warnings);
                if (*c.said) {
                    EXPECT_NE(warnings[0].find(std::string(k.variable) + " "), std::string::npos)
                        << warnings[0];
                    EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
                    EXPECT_NE(warnings[0].find("; using " + found.folder.string()), std::string::npos)
                        << warnings[0];
                    // The overlong path must not be copied into the log whole.
                    EXPECT_LT(warnings[0].size(), 1000u);
                }
            } else {
                EXPECT_TRUE(warnings.empty()) << "only the caller's one error";
                EXPECT_NE(found.problem.find(c.said), std::string::npos) << found.problem;
                // Position 0: the problem opens with the variable's name, even where HOME is what
                // failed.
                EXPECT_EQ(found.problem.find(k.variable), 0u) << found.problem;
            }
            // Nothing relative to the current folder, whatever the variables say.
            EXPECT_FALSE(fs::exists(dir.path() / "rel")) << "nothing made in the current folder";
            // The next case must start with nothing there, or the "made" check could pass on a
            // folder left by an earlier one. Removing a path that does not exist is not an error.
            fs::remove_all(xdg);
            fs::remove_all(home);
        }
    }
    Debug::SetSink({});
}

}  // namespace
}  // namespace pellora::test
