#pragma once
// What the command line asks of a run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

struct AppOptions {
    std::string dataDir;              // --data-dir, else PELLORA_DATA_DIR, else the per-user folder
    bool headless = false;            // --headless: dummy drivers, fixed frame time 1/60 s
    std::optional<std::uint64_t> frames;   // --frames N
    std::optional<double> seconds;         // --seconds S (game time)
    std::uint64_t seed = 0;           // --seed N
    bool seedGiven = false;
    std::string scene;                // --scene NAME; empty: "Login" ("Main" with --again)
    bool again = false;               // --again: start straight in a run (GameData.IsAgainGame)
    bool autoplay = false;            // --autoplay: the bot taps toward the next platform
    bool deviceSim = false;           // --device-sim: run as on the phone, on the phone-side stand-ins
    std::string hostSim;              // --host-sim ANSWERS (or PELLORA_HOST_SIM): the host stand-in's login answers
    std::string report;               // --report FILE|-
    int windowWidth = 540;            // --window WxH
    int windowHeight = 960;
    bool windowGiven = false;         // --window given: the remembered size is not used
    std::vector<std::string> screenshots;  // --screenshot FILE[@FRAME]
    std::string inputScript;          // --input FILE
    std::string recordFile;           // --record FILE: the session's input as an input script
    std::string language;             // --lang en|zh; empty: the locale's, else English
    bool verbose = false;             // --verbose: the debug log on standard error too
};

}  // namespace pellora
