#pragma once
// The "game" section of the run report: run flags and counters, the generator's values, how the run
// ended, positions, the pool, the placed path, the accepted taps and the saved progress.
#include <nlohmann/json.hpp>

namespace pellora {

class GameReport {
public:
    // Adds the section to the report (again is harmless).
    static void Register();
    // The section as it stands now, from the objects of the active scene; members whose owner is
    // missing are null.
    static nlohmann::ordered_json Build();
};

}  // namespace pellora
