#pragma once
// The SDK manager on the simulated phone (or, after Desktop(), on the desktop): a fresh preference
// store and data folder, the manager's statics, the overlay history and the dispatcher cleared, and
// recorders for the wait indicator's notifications and the analytics events.
#include <string>
#include <utility>
#include <vector>

#include "platform/android/DeviceSim.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/BridgeFixture.h"
#include "services/SDKMgr.h"
#include "services/ServicesReport.h"
#include "services/UserModel.h"
#include "support/TempDir.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "tools/Logw.h"

namespace pellora::test {

class SDKMgrTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Application::SetPersistentDataPath(temp.path());
        PlayerPrefs::Open(temp.path());
        SDKMgr::ResetStatics();
        ServicesReport::Reset();
        Logw::ResetStatics();
        Dispatcher::Instance().RemoveAllObserver();
        SDKMgr::TrackEventSent.Add(Delegate<void(const std::string&, const std::string&)>::FromCallable(
            [this](const std::string& name, const std::string& token) {
                analytics.emplace_back(name, token);
            }));
        // The model lives for the process: each test states what it needs of it.
        UserModel::Instance().SetHasEnteredGame(false);
    }
    void TearDown() override {
        SDKMgr::ResetStatics();
        Logw::ResetStatics();
        Dispatcher::Instance().RemoveAllObserver();
        BridgeTest::TearDown();
        Debug::SetLogEnabled(true);
        PlayerPrefs::Close();
    }

    void Desktop() { DeviceSim::Disable(); }

    // A manager on its own object, created now; its first start runs with the next frame.
    SDKMgr& Manager() {
        mgr = GameObject::Create("SDKMgr")->AddComponent<SDKMgr>();
        return *mgr;
    }

    void ObserveWait() {
        Dispatcher::Instance().AddObserver(GameObject::Create("WaitObserver"), EventName::UI_ShowOrHideWait,
                                           Dispatcher::Callback::FromCallable([this](Object* p) {
                                               waits.push_back(dynamic_cast<Dispatcher::Param&>(*p).intValue);
                                           }));
    }

    bool OverlayHas(const std::string& line) const {
        for (const auto& l : Logw::History())
            if (l == line) return true;
        return false;
    }

    TempDir temp;
    SDKMgr* mgr = nullptr;
    std::vector<int> waits;
    std::vector<std::pair<std::string, std::string>> analytics;
};

}  // namespace pellora::test
