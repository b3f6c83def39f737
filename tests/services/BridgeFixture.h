/*
 * Gives each test a simulated phone and a bridge in its initial state, and turns bridge callbacks
 * into values that can be compared. The bridge keeps its state in static members, so it is reset
 * both before and after each test.
 */
#pragma once
// The simulated phone with a fresh AndroidSDKBridge, and recorders for the bridge's callbacks.
#include <optional>
#include <string>
#include <vector>

#include "platform/android/PhoneFixture.h"
#include "services/AndroidSDKBridge.h"

namespace pellora::test {

// The texts are nullable because the bridge distinguishes a null from an empty text, and
// comparisons must too.
struct LoginCall {
    bool result;
    NullableString userId, token, desc;
    bool operator==(const LoginCall&) const = default;
};
struct AdCall {
    NullableString placementName;
    int callbackType;
    bool rewarded = false;
    bool operator==(const AdCall&) const = default;
};

class BridgeTest : public PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        AndroidSDKBridge::ResetState();
    }
    // Runs in the reverse order of SetUp, so the bridge lets go of its state while the phone still
    // exists.
    void TearDown() override {
        AndroidSDKBridge::ResetState();
        PhoneTest::TearDown();
    }

    SdkloginResultDelegate LoginRecorder() {
        return SdkloginResultDelegate::FromCallable(
            [this](bool r, NullableString u, NullableString t, NullableString d) {
                logins.push_back({r, u, t, d});
            });
    }
    // The recorder keeps a reference to the vector, so the vector must outlive every call made
    // through the delegate. The two ad recorders below have the same rule.
    SDKResultDelegate ResultRecorder(std::vector<bool>& into) {
        return SDKResultDelegate::FromCallable([&into](bool r) { into.push_back(r); });
    }
    SDKRewardedVideoAdCallbackDelegate RewardedRecorder(std::vector<AdCall>& into) {
        return SDKRewardedVideoAdCallbackDelegate::FromCallable(
            [&into](NullableString p, int type, bool rewarded) {
                into.push_back({p, type, rewarded});
            });
    }
    SDKInterstitalAdCallbackDelegate InterstitialRecorder(std::vector<AdCall>& into) {
        return SDKInterstitalAdCallbackDelegate::FromCallable([&into](NullableString p, int type) {
            into.push_back({p, type, false});
        });
    }
    // For tests that need the activity but not the ready signal, which InitBridge sends at once to
    // the empty callback given here.
    void StartBridge() {
        AndroidSDKBridge::InitBridge(SDKLifeDelegate::FromCallable([] {}));
    }

    // Filled by LoginRecorder through the fixture pointer, so all login recorders of a test share
    // one list in call order.
    std::vector<LoginCall> logins;
};

}  // namespace pellora::test
