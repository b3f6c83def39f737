#pragma once
// The callback types of the platform services and the codes the ad callbacks report. Texts that the
// host or the ad SDK may leave out are nullable (std::nullopt stands for null).
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Delegate.h"

namespace pellora {

using NullableString = std::optional<std::string>;

// The host SDK is ready.
using SDKLifeDelegate = Delegate<void()>;
// Success of SDK initialisation, of a logout, of a share, of the exit dialog.
using SDKResultDelegate = Delegate<void(bool result)>;
using SdkloginResultDelegate =
    Delegate<void(bool result, NullableString userId, NullableString token, NullableString desc)>;
using SDKRewardedVideoAdCallbackDelegate =
    Delegate<void(NullableString placementName, int callbackType, bool rewarded)>;
using SDKInterstitalAdCallbackDelegate = Delegate<void(NullableString placementName, int callbackType)>;
using SDKBannerAdCallbackDelegate = Delegate<void(NullableString placementName, int callbackType)>;
using SDKOfferwallAdCallbackDelegate = Delegate<void(NullableString placementName, int callbackType,
                                                     int credits, int totalCredits, bool totalCreditsFlag)>;
// The display cutouts reported by the host.
using OnCutoutChangeDelegate = Delegate<void(const std::vector<int>& cutouts)>;

// What an ad callback's callbackType means.
namespace AdCallbackType {
inline constexpr int Started = 1;    // a rewarded video started playing
inline constexpr int Failed = 2;     // nothing available or ready, or the ad failed to show
inline constexpr int Completed = 3;  // a rewarded video granted its reward; an interstitial was shown
}  // namespace AdCallbackType

}  // namespace pellora
