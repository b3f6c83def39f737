// The network module from outside: the program links neither cpp-httplib nor OpenSSL, and a copy
// of it in an installed layout reaches a loopback login-check endpoint through the module beside
// it, or, with no module there, fails its checks as without a network and says why once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgramRun.h"
#include "platform/net/HttpModule.h"
#include "support/LoginCheckServer.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(NetworkModuleProgram, TheProgramLoadsNoHttpOrTlsLibraryAtStart) {
    TempDir dir;
    // What the dynamic linker would load for the program, without running it (ldd's way).
    const std::string cmd = "LD_TRACE_LOADED_OBJECTS=1 \"" + std::string(PELLORA_BINARY) + "\" >\"" +
                            (dir.path() / "libraries.txt").string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string libraries = ReadText(dir.path() / "libraries.txt");
    ASSERT_NE(libraries.find("libSDL2-2.0.so"), std::string::npos) << libraries;
    for (const char* name : {"libssl.so", "libcrypto.so", "libcpp-httplib.so"})
        EXPECT_EQ(libraries.find(name), std::string::npos) << name << " is loaded at start:\n" << libraries;
}

TEST(NetworkModuleProgram, AnInstalledProgramUsesTheModuleBesideItOrFailsItsChecksWithoutOne) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "module installed" : "no module");
        TempDir dir;
        const fs::path program = dir.path() / "prefix" / "bin" / "pellora";
        fs::create_directories(program.parent_path());
        fs::copy_file(PELLORA_BINARY, program);
        // Where an installed program looks for it, from its resolved folder.
        const fs::path module = (fs::canonical(program.parent_path()) /
                                 HttpModule::Current().installedFromProgram / HttpModule::kFile)
                                    .lexically_normal();
        if (installed) {
            fs::create_directories(module.parent_path());
            fs::copy_file(PELLORA_HTTP_MODULE, module);
        }
        LoginCheckServer endpoint(R"({"data":false})", 200);
        // A refused host login asks the endpoint; a failed check lets the player in.
        const auto script = dir.path() / "login.txt";
        std::ofstream(script) << "2.5 click btn_Login\n";
        const std::string env = "PELLORA_ASSETS=\"" + std::string(PELLORA_SOURCE_DIR) +
                                "/assets\" PELLORA_LOGIN_CHECK_HOST=" + endpoint.Origin();
        const std::string args =
            "--headless --device-sim --host-sim checkLog=0,login=0,loginDelay=0.2 --seconds 4 "
            "--input \"" +
            script.string() + "\" --report -";
        ProgramResult r = RunProgram(dir.path(), args, "", env, program);
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json report = nlohmann::json::parse(r.out);
        // "false" keeps the player on the login page; a failed check, as without a network, lets them in.
        EXPECT_EQ(report["services"]["login"]["endpoint"], installed ? "false" : "failed") << report.dump();
        EXPECT_EQ(report["services"]["login"]["enteredMain"], !installed);
        const std::string reason = "cannot load the network module " + module.string();
        EXPECT_EQ(Count(r.err, reason), installed ? 0u : 1u) << r.err;
    }
}

}  // namespace
}  // namespace pellora::test
