/*
 * Produces the "ui" section of the run report as JSON: which panels are on screen, the texts they
 * display, and the shop, click and language state. Build sends one Walker through the object trees
 * of the active scene and then of the objects kept across loads, so both add to the same lists.
 * Visit gathers what is active, while FindShop searches hidden branches for the shop alone.
 */
#include "ui/UiReport.h"

#include <string>
#include <vector>

#include "audio/ClickAudio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunReport.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/locale/Catalog.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePanel.h"
#include "ui/Hint.h"
#include "ui/MainPanel.h"
#include "ui/NotNetNotice.h"
#include "ui/RankPanel.h"
#include "ui/ResetPanel.h"
#include "ui/ShopPanel.h"

namespace pellora {

namespace {

bool IsPanel(const GameObject& go) {
    return go.GetComponent<MainPanel>() || go.GetComponent<GamePanel>() || go.GetComponent<GameOverPanel>() ||
           go.GetComponent<ShopPanel>() || go.GetComponent<RankPanel>() || go.GetComponent<ResetPanel>();
}

// The name as the report writes it: with its index among same-named siblings when it shares it.
std::string Segment(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    if (!parent) return go.name();
    // index takes the number of same-named siblings seen before this one, so the second of three
    // objects named Item becomes "Item[1]", while a name without a double stays bare.
    int index = 0, same = 0;
    for (const Transform* sibling : parent->children()) {
        if (sibling->gameObject().name() != go.name()) continue;
        if (&sibling->gameObject() == &go) index = same;
        ++same;
    }
    return same > 1 ? go.name() + "[" + std::to_string(index) + "]" : go.name();
}

// A float as the report writes floats, and no negative zero.
double Shortest(float v) {
    // Adding positive zero turns -0 into +0 and changes no other value. The shop produces -0 when
    // skin 0 is selected, as -160 * 0.
    return RunReport::ShortFloat(v + 0.0f);
}

struct Walker {
    nlohmann::ordered_json visible = nlohmann::ordered_json::array();
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    const ShopPanel* shop = nullptr;

    // path stays empty until a canvas is met; its direct children start a new path, so txt_Name in
    // ShopPanel is listed as "ShopPanel/txt_Name" without the canvas. A nested canvas starts
    // afresh too. Two texts with the same path share one key, and the one visited later stays.
    void Visit(const GameObject& go, const std::string& path, bool underCanvas) {
        // Comes before the activity check so that a hidden shop is found as well; the first one
        // met is kept.
        if (!shop) shop = go.GetComponent<ShopPanel>();
        if (!go.activeInHierarchy()) {
            // Hidden subtrees still may hold the shop, whose position is reported either way.
            for (const Transform* child : go.transform().children()) FindShop(child->gameObject());
            return;
        }
        if (IsPanel(go)) visible.push_back(go.name());
        if (const Hint* hint = go.GetComponent<Hint>(); hint && hint->IsShowing()) visible.push_back("Hint");
        if (go.GetComponent<NotNetNotice>()) visible.push_back("NotNetNotice");
        if (underCanvas)
            if (const Text* text = go.GetComponent<Text>(); text && text->enabled())
                texts[path] = text->DisplayText();
        const bool canvas = go.GetComponent<Canvas>() != nullptr;
        for (const Transform* child : go.transform().children()) {
            const GameObject& c = child->gameObject();
            if (canvas)
                Visit(c, Segment(c), true);
            else
                Visit(c, underCanvas ? path + "/" + Segment(c) : std::string(), underCanvas);
        }
    }
    void FindShop(const GameObject& go) {
        if (!shop) shop = go.GetComponent<ShopPanel>();
        for (const Transform* child : go.transform().children()) FindShop(child->gameObject());
    }
};

}  // namespace

// Hands over the function rather than a finished value, so the section describes the moment at
// which it is built.
void UiReport::Install() {
    RunReport::SetSection("ui", [] { return Build(); });
}

nlohmann::ordered_json UiReport::Build() {
    Walker walker;
    for (const GameObject* root : SceneManager::GetActiveScene().roots()) walker.Visit(*root, "", false);
    // The objects kept across scene loads (the SDK manager's notices) are on screen as well.
    for (const GameObject* root : Engine::Current().survivors().roots()) walker.Visit(*root, "", false);
    nlohmann::ordered_json j;
    j["visible"] = walker.visible;
    j["texts"] = walker.texts;
    j["timeScale"] = Shortest(Time::timeScale());
    nlohmann::ordered_json shop;
    // Without a shop in either set of objects, the index and the position are both reported as 0,
    // so the keys are present in every report.
    shop["selectIndex"] = walker.shop ? walker.shop->SelectIndex() : 0;
    shop["contentX"] = Shortest(walker.shop ? walker.shop->ContentX() : 0.0f);
    j["shop"] = shop;
    j["clicks"] = ClickAudio::RequestCount();
    j["language"] = Catalog::Language();
    return j;
}

}  // namespace pellora
