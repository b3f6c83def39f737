/*
 * Gives users of Dispatcher compile-time constants for its string keys, so a mistyped name fails
 * to compile instead of silently reaching a key without observers. Both sides of a notification
 * must use the same constant, since AddObserver and Notify meet only through equal text.
 */
#pragma once
// The notification names of the dispatcher; each constant's value is its own name.
namespace pellora {

// Static constexpr members are implicitly inline, so several sources can include this header
// without a separate definition. Dispatcher takes std::string, so the characters are compared, not
// the pointers.
struct EventName {
    static constexpr const char* UI_ShowOrHideWait = "UI_ShowOrHideWait";
    static constexpr const char* UI_NetError = "UI_NetError";
    static constexpr const char* UI_NotNet = "UI_NotNet";
    // Reserved; nothing uses them yet.
    static constexpr const char* StartTime = "StartTime";
    static constexpr const char* LOGIN = "LOGIN";
    static constexpr const char* VideoLog = "VideoLog";
    static constexpr const char* PlayLevel = "PlayLevel";
    static constexpr const char* ShopLog = "ShopLog";
    static constexpr const char* UI_RecoverStamina = "UI_RecoverStamina";
    static constexpr const char* UI_ShopBuyWeapon = "UI_ShopBuyWeapon";
    static constexpr const char* UI_UpdateDiamond = "UI_UpdateDiamond";
    static constexpr const char* UI_UpdateStamina = "UI_UpdateStamina";
    static constexpr const char* ReportNotNetNum = "ReportNotNetNum";
    static constexpr const char* GetProp = "GetProp";
    static constexpr const char* UseProp = "UseProp";
    static constexpr const char* Report = "Report";
    static constexpr const char* AppUpdate = "AppUpdate";
    static constexpr const char* GunLevel = "GunLevel";
    static constexpr const char* ShowInterstital = "ShowInterstital";
    static constexpr const char* DiamondLog = "DiamondLog";
    static constexpr const char* BuyLog = "BuyLog";
    static constexpr const char* SafeBoxLog = "SafeBoxLog";
};

}  // namespace pellora
