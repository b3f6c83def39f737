#pragma once
// The "ui" section of the run report: the moment the run ends, as the player sees it.
//   "visible"   panel objects that are active, in hierarchy order, plus "Hint" while its banner shows
//   "texts"     every active label's text, as shown in the interface's language, by its path below the canvas ("GamePanel/txt_Score"; a name
//               shared by siblings carries its index among them, "Item[2]")
//   "timeScale", "shop": {"selectIndex", "contentX"}, "clicks" (click sounds requested so far)
//   "language"  the interface's language, "en" or "zh"
#include <nlohmann/json.hpp>

namespace pellora {

class UiReport {
public:
    // Adds the section to the report (the main menu does this when it is created).
    static void Install();
    static nlohmann::ordered_json Build();
};

}  // namespace pellora
