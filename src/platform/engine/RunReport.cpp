/*
 * Assembles a run's JSON report from callbacks kept in one process-wide list. Build writes the
 * fixed fields first, then calls each section in the order it was first registered. The live
 * report text comes from a separate callback, which Live runs anew on every call.
 */
#include "platform/engine/RunReport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Debug.h"

namespace pellora {

namespace {
// Constructed on first call, so registering from another file's static initialiser works in any
// order.
std::vector<std::pair<std::string, RunReport::Section>>& Sections() {
    static std::vector<std::pair<std::string, RunReport::Section>> sections;
    return sections;
}
std::function<std::string()>& LiveSource() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

void RunReport::SetLive(std::function<std::string()> source) {
    LiveSource() = std::move(source);
}

std::string RunReport::Live() {
    return LiveSource() ? LiveSource()() : std::string();
}

void RunReport::SetSection(const std::string& name, Section section) {
    for (auto& [n, s] : Sections())
        if (n == name) {
            // Replacing in place keeps the section's position in the report.
            s = std::move(section);
            return;
        }
    Sections().emplace_back(name, std::move(section));
}

void RunReport::RemoveSection(const std::string& name) {
    std::erase_if(Sections(), [&](const auto& p) { return p.first == name; });
}

double RunReport::ShortFloat(float value) {
    char buffer[32];
    // The float overload picks the shortest digits but writes no terminator; the byte held back is
    // for the zero strtod needs.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return value;
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

nlohmann::ordered_json RunReport::Build(const std::string& scene, std::uint64_t frames, double time) {
    nlohmann::ordered_json j;
    j["scene"] = scene;
    j["frames"] = frames;
    j["time"] = std::round(time * 1e6) / 1e6;  // microseconds: no float noise in reports
    for (const auto& [name, section] : Sections()) {
        try {
            // A section must not add or remove sections here, as that would invalidate this loop's
            // iterators.
            j[name] = section();
        } catch (const std::exception& e) {
            Debug::LogError("report section '" + name + "': " + e.what());
            // A failed section stays visible as null, and the remaining ones still run.
            j[name] = nullptr;
        }
    }
    return j;
}

}  // namespace pellora
