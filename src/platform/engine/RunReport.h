#pragma once
// The JSON report of a run (--report): the program writes "scene", "frames" and "time"; subsystems
// add sections of their own ("game", ...) by name.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace pellora {

class RunReport {
public:
    using Section = std::function<nlohmann::ordered_json()>;
    // Adds or replaces a section; called at exit, while the engine still runs.
    static void SetSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    // A float as the shortest decimal that reads back as the same float (0.15f is 0.15, not
    // 0.15000000596): how every float of the report is written.
    static double ShortFloat(float value);
    static nlohmann::ordered_json Build(const std::string& scene, std::uint64_t frames, double time);
    // The report as --report would write it at this moment, for a reader outside the program (the
    // browser's page); the program sets where it comes from. Empty before it does.
    static void SetLive(std::function<std::string()> source);
    static std::string Live();
};

}  // namespace pellora
