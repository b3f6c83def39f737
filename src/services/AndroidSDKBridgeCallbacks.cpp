// The handlers of the messages the host sends to "sdkBridge".
#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/render/ScreenCapture.h"
#include "services/AndroidSDKBridge.h"
#include "services/HostMessageReader.h"

namespace pellora {

namespace {
using Msg = HostMessageReader;

// "NAME.png" in any case, with a NAME before the extension.
bool IsPngName(const std::string& name) {
    // The name must be longer than the extension, so ".png" alone fails. For "a.PNG", five
    // characters, the comparison starts at index 1 and succeeds.
    constexpr std::string_view kExtension = ".png";
    if (name.size() <= kExtension.size()) return false;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 0x7F can have where char is signed.
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - kExtension.size() + i])) != kExtension[i])
            return false;
    return true;
}

// Reads first and changes state only once everything was read, so a bad message changes nothing.
template <typename F>
void HandleCallback(const char* handler, F&& body) {
    // Only HostMessageError is caught; any other exception, including one from a delegate called
    // inside the body, passes on to the caller.
    try {
        body();
    } catch (const HostMessageError& e) {
        Debug::LogWarning(std::string("AndroidSDKBridge.") + handler + ": message dropped: " + e.what());
    }
}

// Must be called inside a HandleCallback body, since it reports by throwing. The size is counted
// in bytes, and a text of exactly kMaxLength is still accepted.
void RefuseTooLong(const std::string& text) {
    if (text.size() > Msg::kMaxLength) throw HostMessageError("message too long");
}
}  // namespace

void AndroidSDKBridge::SdkInitCallBack(const std::string& statusCode) {
    HandleCallback("SdkInitCallBack", [&] {
        RefuseTooLong(statusCode);
        VelaLog("SdkInitCallBack:" + statusCode);
        // Only the exact text "0" means success; an empty text or "00" counts as failure. The
        // status is stored first because ReportInitResult takes no argument.
        tempInitStatus = statusCode == "0" ? 0 : 1;
        ReportInitResult();
    });
}

void AndroidSDKBridge::LoginCallBack(const std::string& json) {
    HandleCallback("LoginCallBack", [&] {
        RefuseTooLong(json);
        VelaLog("LoginCallBack\uFF1A" + json);
        // A blank message is a failed login with an empty description. It is handled before
        // ReadObject so that the delegate still gets an answer.
        if (Msg::IsBlank(json)) {
            if (loginResultDelegate) loginResultDelegate(false, std::nullopt, std::nullopt, "");
            return;
        }
        nlohmann::json j = Msg::ReadObject(json);
        if (Msg::IsSuccess(j, "statusCode")) {
            // Both texts are read into locals before either field is assigned, so an error while
            // reading the token cannot leave a new user id beside an old token.
            NullableString userId = Msg::Text(j, "userId");
            NullableString token = Msg::Text(j, "token");
            // A missing value is stored as an empty string, so after a successful login the id is
            // set even if the host sent none.
            loginUserId = userId.value_or("");
            loginUserToken = token.value_or("");
            if (loginResultDelegate) {
                loginResultDelegate(true, loginUserId, loginUserToken, std::nullopt);
                // Cleared after the call, since the delegate is given this very field. With no
                // delegate set, the token stays stored.
                loginUserToken.reset();  // delivered once
            }
        } else {
            std::string desc = Msg::Text(j, "desc").value_or("");
            if (loginResultDelegate) loginResultDelegate(false, std::nullopt, std::nullopt, desc);
        }
    });
}

void AndroidSDKBridge::LogoutCallBack(const std::string& statusCode) {
    HandleCallback("LogoutCallBack", [&] {
        RefuseTooLong(statusCode);
        VelaLog("LogoutCallBack\uFF1A" + statusCode);
        if (logoutResultDelegate) logoutResultDelegate(statusCode == "0");
    });
}

void AndroidSDKBridge::ShareCallBack(const std::string& json) {
    HandleCallback("ShareCallBack", [&] {
        RefuseTooLong(json);
        VelaLog("ShareCallBack:" + json);
        nlohmann::json j = Msg::ReadObject(json);
        bool result = Msg::IsSuccess(j, "statusCode");
        NullableString platform = Msg::Text(j, "platform");
        // Only the exact text "FB" selects the first slot; any other platform, or none at all,
        // goes to the second. The slot is not emptied, so a repeated message calls the delegate
        // again.
        SDKResultDelegate& slot = platform == "FB" ? fbShareResultDelegate : kkShareResultDelegate;
        if (slot) slot(result);
    });
}

void AndroidSDKBridge::AdCallBack(const std::string& json) {
    HandleCallback("AdCallBack", [&] {
        RefuseTooLong(json);
        VelaLog("AdCallBack:" + json);
        nlohmann::json j = Msg::ReadObject(json);
        // The ad type picks the delegate, and unknown types are ignored without a log line. Types
        // 1 and 2 share their delegates with the ad-mediation adapter, so those can be called from
        // either source. The other fields are read only when a delegate is set.
        switch (Msg::Integer(j, "adType")) {
            case 1:
                if (rewardeVideoAdCallbackDelegate) {
                    auto name = Msg::Text(j, "placementName");
                    int type = Msg::Integer(j, "callbackType");
                    // Only the number 1 grants the reward; 0 or 2 gives false. All the fields are
                    // read before the delegate is called, so a bad one means no call at all.
                    bool rewarded = Msg::Integer(j, "rewarded") == 1;
                    rewardeVideoAdCallbackDelegate(name, type, rewarded);
                }
                break;
            case 2:
                if (interstitalAdCallbackDelegate) {
                    auto name = Msg::Text(j, "placementName");
                    interstitalAdCallbackDelegate(name, Msg::Integer(j, "callbackType"));
                }
                break;
            case 3:
                if (bannerAdCallbackDelegate) {
                    auto name = Msg::Text(j, "placementName");
                    bannerAdCallbackDelegate(name, Msg::Integer(j, "callbackType"));
                }
                break;
            case 4:
                if (offerwallAdCallbackDelegate) {
                    auto name = Msg::Text(j, "placementName");
                    int type = Msg::Integer(j, "callbackType");
                    int credits = Msg::Integer(j, "credits");
                    int total = Msg::Integer(j, "totalCredits");
                    bool flag = Msg::Integer(j, "totalCreditsFlag") == 1;
                    offerwallAdCallbackDelegate(name, type, credits, total, flag);
                }
                break;
            default:
                break;
        }
    });
}

void AndroidSDKBridge::OnExitCallBack(const std::string& statusCode) {
    HandleCallback("OnExitCallBack", [&] {
        RefuseTooLong(statusCode);
        VelaLog("OnExitCallBack\uFF1A" + statusCode);
        if (exitResultDelegate) exitResultDelegate(statusCode == "0");
    });
}

void AndroidSDKBridge::SdkLife(const std::string& lifeName) {
    // The name must match exactly, and nothing is remembered: if the message comes before the
    // delegate is set, it is lost.
    if (lifeName == "onSdkReady" && onSdkReadyDelegate) onSdkReadyDelegate();
}

void AndroidSDKBridge::OnCutoutChange(const std::string& json) {
    HandleCallback("OnCutoutChange", [&] {
        RefuseTooLong(json);
        VelaLog("OnCutoutChange:" + json);
        nlohmann::json j = Msg::ReadArray(json);
        // Collected in a local list so that a bad element, say the third of four, leaves the
        // previous lastCutouts whole.
        std::vector<int> cutouts;
        cutouts.reserve(j.size());
        for (const auto& v : j) cutouts.push_back(Msg::ToInteger(v));
        VelaLog("cutouts.Count:" + std::to_string(cutouts.size()));
        // Kept even when no delegate is set, so that SetOnCutoutChangeDelegate can deliver it
        // later. The move comes after the count is logged, as it gives the contents away.
        lastCutouts = std::move(cutouts);
        if (onCutoutChangeDelegate) onCutoutChangeDelegate(*lastCutouts);
    });
}

void AndroidSDKBridge::SetOnCutoutChangeDelegate(OnCutoutChangeDelegate sdkDelegate) {
    onCutoutChangeDelegate = sdkDelegate;
    // Replays the last known cutouts at once, so a late listener need not wait for the next
    // change. An empty list is replayed too; only when no message has been read is there nothing
    // to send.
    if (lastCutouts && onCutoutChangeDelegate) onCutoutChangeDelegate(*lastCutouts);
}

void AndroidSDKBridge::CaptureScreenShots(const std::string& fileName) {
    // Only a plain file name: the host must not make the game write outside its data folder.
    bool plain = !Msg::IsBlank(fileName) && fileName != "." && fileName != ".." &&
                 fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
                 !std::filesystem::path(fileName).is_absolute() && fileName.size() <= 255;
    // Both kinds of slash are refused on every platform, as is an embedded NUL, and a name of 256
    // bytes is too long.
    if (!plain) {
        Debug::LogWarning("AndroidSDKBridge.CaptureScreenShots: refused: the name is not a plain file name");
        return;
    }
    // And only a picture's name: the save file and the preference store live in the same folder, and
    // none of the game's own files ends in ".png".
    if (!IsPngName(fileName)) {
        Debug::LogWarning("AndroidSDKBridge.CaptureScreenShots: refused: the name does not end in .png");
        return;
    }
    ScreenCapture::CaptureScreenshot(fileName);
    // The host is given the full path, while the capture call takes the bare name: "shot.png" is
    // sent as the data folder followed by "/shot.png".
    jo.Call("finishCapture", Application::persistentDataPath().string() + "/" + fileName);
}

}  // namespace pellora
