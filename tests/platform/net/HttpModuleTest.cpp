// The network module: where a program looks for it (its own location only), that the build's one
// loads, and that a module that cannot be used makes every transfer a plain connection failure
// with the reason, never a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/net/HttpModule.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

using Kind = HttpTransferOutcome::Kind;

HttpTransferLimits Soon() {
    HttpTransferLimits limits;
    limits.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    return limits;
}

TEST(HttpModule, IsLookedForBesideTheProgramOrInItsBuildFolderOnly) {
    struct Case {
        const char* programDir;
        const char* expected;
    };
    const Case cases[] = {
        {"/work/build", "/work/build/out/libpellora-http.so"},
        {"/work/build/tools", "/work/build/out/libpellora-http.so"},
        // A folder whose name only starts like the build folder's is not inside it.
        {"/work/build2", "/work/lib/pellora/libpellora-http.so"},
        {"/usr/local/bin", "/usr/local/lib/pellora/libpellora-http.so"},
        // The Debian package's program, through its /usr/bin link or not.
        {"/usr/games", "/usr/lib/pellora/libpellora-http.so"},
        {"/tmp/stage/usr/bin/", "/tmp/stage/usr/lib/pellora/libpellora-http.so"},
        // No folder of the program's: nothing is loaded (never the current folder's file).
        {"", ""},
    };
    for (const Case& c : cases) {
        HttpModule::Inputs in{c.programDir, "/work/build", "/work/build/out/libpellora-http.so",
                              "../lib/pellora"};
        EXPECT_EQ(HttpModule::Resolve(in).string(), c.expected) << c.programDir;
    }
}

TEST(HttpModule, TheBuildsModuleLoadsForThisProgram) {
    EXPECT_EQ(HttpModule::Resolve(HttpModule::Current()).filename(), HttpModule::kFile);
    const HttpModule::Loaded& shared = HttpModule::Shared();
    EXPECT_TRUE(shared.ok()) << shared.error();
    EXPECT_EQ(shared.error(), "");
    EXPECT_EQ(HttpModule::TakeErrorToLog(), "");
}

TEST(HttpModule, AModuleThatCannotBeUsedFailsEachTransferWithTheReason) {
    test::TempDir dir;
    const auto notElf = dir.path() / "libpellora-http.so";
    std::ofstream(notElf) << "not a shared object\n";
    struct Case {
        std::string file;
        std::string errorStart;
    };
    const Case cases[] = {
        {(dir.path() / "missing" / "libpellora-http.so").string(),
         "cannot load the network module " + (dir.path() / "missing" / "libpellora-http.so").string() + " ("},
        {notElf.string(), "cannot load the network module " + notElf.string() + " ("},
        // Loads, but is not the module.
        {"libz.so.1", "cannot load the network module libz.so.1 (it has no pellora_http_get)"},
        {"", "cannot load the network module: the program's folder is unknown"},
    };
    for (const Case& c : cases) {
        const HttpModule::Loaded module = HttpModule::Load(c.file);
        EXPECT_FALSE(module.ok()) << c.file;
        EXPECT_EQ(module.error().rfind(c.errorStart, 0), 0u) << module.error();
        const HttpTransferOutcome out = module.Get("http://127.0.0.1:9/", Soon());
        EXPECT_EQ(out.kind, Kind::ConnectionError) << c.file;
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.error, module.error());
    }
}

}  // namespace
}  // namespace pellora
