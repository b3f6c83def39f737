#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AssetsLocation.h"

namespace pellora::test {
namespace {

TEST(AssetsLocation, VariableThenBuildFolderThenInstalledPrefix) {
    struct Case {
        std::string variable, programDir, expected;
    };
    const std::string build = "/work/pellora/build", checkout = "/work/pellora/assets";
    const std::vector<Case> cases = {
        {"", "/work/pellora/build", checkout},
        {"", "/work/pellora/build/", checkout},
        {"", "/work/pellora/build/bench", checkout},
        {"/elsewhere/art", "/work/pellora/build", "/elsewhere/art"},  // the variable wins everywhere
        {"/elsewhere/art", "/usr/bin", "/elsewhere/art"},
        {"", "/usr/bin", "/usr/share/pellora"},
        {"", "/opt/pellora/bin/", "/opt/pellora/share/pellora"},
        {"", "/tmp/stage/usr/bin", "/tmp/stage/usr/share/pellora"},  // a DESTDIR copy
        // A sibling whose name starts with the build folder's is not inside it.
        {"", "/work/pellora/build-asan/../prefix/bin", "/work/pellora/prefix/share/pellora"},
        {"", "/work/pellora/build-release/bin", "/work/pellora/build-release/share/pellora"},
        {"", "", checkout},  // the program's folder unknown: where it was built
    };
    for (const auto& c : cases) {
        AssetsLocation::Inputs in{c.variable, c.programDir, build, checkout};
        EXPECT_EQ(AssetsLocation::Resolve(in), c.expected)
            << "PELLORA_ASSETS=" << c.variable << " program in " << c.programDir;
    }
}

}  // namespace
}  // namespace pellora::test
