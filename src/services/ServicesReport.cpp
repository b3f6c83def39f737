/*
 * Gathers what the platform services did during a run into one process-wide record and turns it
 * into a section of the run report. The Record functions are called as things happen, while a
 * small engine system, registered during static initialisation, feeds in the scene loads and hands
 * Build to the run report. Build only reads: it joins the record with the host calls, toasts and
 * overlay lines, which are kept elsewhere, so Reset leaves those three alone.
 */
#include "services/ServicesReport.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/android/HostRecorder.h"
#include "platform/android/ToastLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/RunReport.h"
#include "platform/engine/Scene.h"
#include "tools/Logw.h"

namespace pellora {

namespace {
struct Interstitial {
    std::string placement;
    std::optional<int> callbackType;
};

struct Record {
    std::vector<float> progress;
    std::optional<bool> loginResult;
    std::string loginEndpoint = "none";
    bool enteredMain = false;
    std::vector<Interstitial> interstitials;
    std::vector<std::string> scenes;
};

// Created on first use, so a record made during static initialisation still finds it. Nothing here
// locks.
Record& Rec() {
    static Record record;
    return record;
}

// Sees every scene load of every engine and adds the section to the report.
class ServicesReportSystem : public EngineSystem {
public:
    ServicesReportSystem() {
        RunReport::SetSection("services", [] { return ServicesReport::Build(); });
    }
    void OnSceneLoaded(Scene& scene) override { ServicesReport::RecordSceneLoaded(scene.name()); }
};
// The constant exists for its initialiser, which registers the factory during static
// initialisation.
const bool kServicesReportRegistered =
    Engine::RegisterSystemFactory(1400, [] { return std::make_unique<ServicesReportSystem>(); });
}  // namespace

void ServicesReport::RecordProgress(float value) {
    Rec().progress.push_back(value);
}

void ServicesReport::RecordLoginResult(bool result) {
    Rec().loginResult = result;
}

void ServicesReport::RecordLoginEndpoint(const std::string& outcome) {
    Rec().loginEndpoint = outcome;
}

void ServicesReport::RecordInterstitialRequest(const std::string& placement) {
    Rec().interstitials.push_back({placement, std::nullopt});
}

// With no open request the answer is dropped, so a stray one cannot overwrite an earlier result.
void ServicesReport::RecordInterstitialAnswer(int callbackType) {
    for (auto& i : Rec().interstitials)
        if (!i.callbackType) {
            i.callbackType = callbackType;
            return;
        }
}

void ServicesReport::RecordSceneLoaded(const std::string& name) {
    Rec().scenes.push_back(name);
    // A "Main" loaded before the login result does not count; once set, the flag stays until
    // Reset.
    if (Rec().loginResult && name == "Main") Rec().enteredMain = true;
}

nlohmann::ordered_json ServicesReport::Build() {
    using json = nlohmann::ordered_json;
    const Record& r = Rec();
    json out = json::object();
    json progress = json::array();
    for (float v : r.progress) progress.push_back(RunReport::ShortFloat(v));
    out["progress"] = std::move(progress);
    // Wrapping both arms in json gives the conditional one type; the result reads null until one
    // is recorded.
    out["login"] = {{"result", r.loginResult ? json(*r.loginResult) : json(nullptr)},
                    {"enteredMain", r.enteredMain},
                    {"endpoint", r.loginEndpoint}};
    json ads = json::array();
    for (const auto& i : r.interstitials)
        ads.push_back({{"placement", i.placement},
                       {"callbackType", i.callbackType ? json(*i.callbackType) : json(nullptr)}});
    out["interstitials"] = std::move(ads);
    json calls = json::array();
    for (const HostCall& c : HostRecorder::Calls()) calls.push_back({{"method", c.method}, {"args", c.args}});
    out["hostCalls"] = std::move(calls);
    json toasts = json::array();
    for (const ToastEntry& t : ToastLog::Shown()) toasts.push_back(t.text);
    out["toasts"] = std::move(toasts);
    out["overlay"] = Logw::History();
    out["scenes"] = r.scenes;
    return out;
}

void ServicesReport::Reset() {
    Rec() = Record{};
}

}  // namespace pellora
