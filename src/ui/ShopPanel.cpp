/*
 * Builds one item per configured skin in a sliding row and lets the player pick, choose or buy the
 * one at the selection point. Init creates the items and hides the panel once Awake has found the
 * widgets. From then on the row's x position is the source of truth: Update derives selectIndex
 * from it each frame, input starts a glide to a new position, and SetItemSize and RefreshUI redraw
 * to match. The select and buy buttons act on the selectIndex that the last Update left.
 */
#include "ui/ShopPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/locale/Catalog.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(ShopPanel)

namespace {
constexpr Color kLockedGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kUnaffordable{0.62f, 0.62f, 0.66f, 0.85f};
constexpr Color kShortPrice{1.0f, 0.55f, 0.55f, 1};

Image& PictureOf(Transform& item) {
    Image* image = item.GetChild(0).gameObject().GetComponent<Image>();
    if (!image) throw NullReferenceError("the shop item " + item.gameObject().name() + " has no picture");
    return *image;
}

Text& PriceLabel(Button& buy) {
    Text* label = WidgetFind::InChildren<Text>(buy.gameObject());
    if (!label) throw NullReferenceError("the buy button has no price label");
    return *label;
}

// Accepts a text only if the number fills it to the end: for "12a" stoi returns 12 but used is 2
// of 3 characters, so it is refused. Empty or out-of-range text makes stoi throw, which ends in
// the same FormatError.
std::int32_t ParsePrice(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw FormatError("the price label '" + text + "' is not an integer");
}
}  // namespace

// The ties show the rule: x = -240 gives q = 1.5, whose lower neighbour 1 is odd, so the result is
// 2; x = -400 gives 2.5 and also 2. The result is not limited to existing skins: x = 320 gives -2,
// so callers have to clamp it.
std::int32_t ShopPanel::IndexAt(float contentX) {
    const double q = static_cast<double>(contentX) / -kItemSpacing;
    const double lower = std::floor(q);
    const double diff = q - lower;
    double rounded = diff < 0.5   ? lower
                     : diff > 0.5 ? lower + 1
                                  : (std::fmod(lower, 2.0) == 0 ? lower : lower + 1);
    return static_cast<std::int32_t>(rounded);
}

// Gives 0 as long as Awake has not found the row, so the report can ask at any time.
float ShopPanel::ContentX() const {
    return parent ? parent->transform().localPosition().x : 0.0f;
}

void ShopPanel::Awake() {
    EventCenter::AddListener(EventDefine::ShowShopPanel, CallBack<>(this, &ShopPanel::Show));
    parent = WidgetFind::Child<RectTransform>(*this, "ScroolRect/Parent");
    txt_Name = WidgetFind::Child<Text>(*this, "txt_Name");
    txt_Diamond = WidgetFind::Child<Text>(*this, "Diamond/Text");
    btn_Back = WidgetFind::Child<Button>(*this, "btn_Back");
    btn_Back->onClick.AddListener(this, &ShopPanel::OnBackButtonClick);
    btn_Select = WidgetFind::Child<Button>(*this, "btn_Select");
    btn_Select->onClick.AddListener(this, &ShopPanel::OnSelectButtonClick);
    btn_Buy = WidgetFind::Child<Button>(*this, "btn_Buy");
    btn_Buy->onClick.AddListener(this, &ShopPanel::OnBuyButtonClick);
    // Taken before RefreshUI first tints the label; later the scene's own colour could no longer
    // be read from it.
    m_PriceColour = PriceLabel(*btn_Buy).color;
    vars = ManagerVars::GetManagerVars();
}

void ShopPanel::Start() {
    Init();
    PanelTools::SetVisible(*this, false);
}

void ShopPanel::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::ShowShopPanel, CallBack<>(this, &ShopPanel::Show));
}

void ShopPanel::Show() {
    PanelTools::SetVisible(*this, true);
}

void ShopPanel::Init() {
    const GameManager& game = *GameManager::Instance;
    const auto n = static_cast<float>(vars->skinSpriteList.size());
    parent->SetSize({kItemSpacing * n + 2 * kItemSpacing, kContentHeight});
    if (!vars->skinChooseItemPre)
        throw NullReferenceError("the configuration asset has no skinChooseItemPre");
    for (std::size_t i = 0; i < vars->skinSpriteList.size(); ++i) {
        GameObject* item = Instantiate(vars->skinChooseItemPre->root(), &parent->transform());
        item->SetName(vars->skinChooseItemPre->root().name());  // "Item", indexed in reports as Item[i]
        Image* first = WidgetFind::InChildren<Image>(*item);
        if (!first) throw NullReferenceError("the shop item template has no image");
        first->SetColor(game.GetSkinUnlocked(static_cast<std::int32_t>(i)) ? Color::White() : kLockedGrey);
        first->SetSprite(vars->skinSpriteList[i]);
        // Item i sits at 160 * (i + 1) and the row is moved to -160 * selected, so the selected
        // item ends up at 160 from the row's zero position: for skin 2, 480 - 320 = 160. IndexAt
        // relies on this spacing.
        item->transform().SetLocalPosition({kItemSpacing * static_cast<float>(i + 1), 0, 0});
    }
    parent->transform().SetLocalPosition(
        {-kItemSpacing * static_cast<float>(game.GetCurrentSelectedSkin()), 0, 0});
}

void ShopPanel::Update() {
    // Dragged past either end the row shows the first or last skin; at rest the scroll view keeps
    // it within the items anyway.
    const auto last = static_cast<std::int32_t>(vars->skinSpriteList.size()) - 1;
    // With no skins last is -1; max lifts the upper bound to 0, because std::clamp needs its
    // bounds in order.
    selectIndex = std::clamp(IndexAt(ContentX()), 0, std::max(last, 0));
    if (Input::GetMouseButtonUp(0))
        Tween::LocalMoveX(parent->transform(), -kItemSpacing * static_cast<float>(selectIndex),
                          kGlideSeconds);
    // Without a mouse, Left and Right (keys, D-pad, stick) glide to the neighbouring skin.
    if (const int across = FocusNavigator::AcrossThisFrame();
        across != 0 && FocusNavigator::FrontGroup() &&
        &FocusNavigator::FrontGroup()->gameObject() == &gameObject()) {
        // This index holds for the current frame only, since the next Update works it out again
        // from the row's position. The glide below is what makes the step last.
        selectIndex = std::clamp(selectIndex + across, 0, std::max(last, 0));
        Tween::LocalMoveX(parent->transform(), -kItemSpacing * static_cast<float>(selectIndex),
                          kGlideSeconds);
    }
    // The mouse wheel steps along the row too: away from the player (or right) to the next skin.
    if (const Vector2 wheel = Input::mouseScrollDelta(); (wheel.x != 0 || wheel.y != 0) && InFront()) {
        const float turn = wheel.x - wheel.y;
        // A slight turn such as 0.3 rounds to 0, so max and min make it at least one whole step;
        // 2.6 moves three skins at once.
        const int steps = turn > 0 ? std::max(1, static_cast<int>(std::lround(turn)))
                                   : std::min(-1, static_cast<int>(std::lround(turn)));
        selectIndex = std::clamp(selectIndex + steps, 0, std::max(last, 0));
        Tween::LocalMoveX(parent->transform(), -kItemSpacing * static_cast<float>(selectIndex),
                          kGlideSeconds);
    }
    SetItemSize(selectIndex);
    RefreshUI(selectIndex);
}

bool ShopPanel::InFront() const {
    return FocusNavigator::FrontGroup() && &FocusNavigator::FrontGroup()->gameObject() == &gameObject();
}

// Child i of the row has to be the item of skin i, here and in OnBuyButtonClick, so nothing else
// may be placed among the items. The size goes to each item's first child, not to the item, which
// leaves the spacing untouched.
void ShopPanel::SetItemSize(std::int32_t index) {
    Transform& content = parent->transform();
    for (int i = 0; i < content.childCount(); ++i) {
        auto* rect = content.GetChild(i).GetChild(0).gameObject().GetComponent<RectTransform>();
        if (!rect) throw NullReferenceError("the shop item picture has no layout");
        const float size = i == index ? kSelectedSize : kItemSize;
        rect->SetSize({size, size});
    }
}

void ShopPanel::RefreshUI(std::int32_t index) {
    const GameManager& game = *GameManager::Instance;
    const auto i = static_cast<std::size_t>(index);
    // The name and price lists are read with the skin's index and need an entry for each sprite;
    // at() throws when one is too short.
    txt_Name->SetText(vars->skinNameList.at(i));
    txt_Diamond->SetText(std::to_string(game.GetAllDiamond()));
    const bool owned = game.GetSkinUnlocked(index);
    PanelTools::SetVisible(*btn_Select, owned);
    PanelTools::SetVisible(*btn_Buy, !owned);
    if (!owned) {
        const std::int32_t price = vars->skinPrice.at(i);
        PriceLabel(*btn_Buy).SetText(std::to_string(price));
        // Short of diamonds the button looks out of reach; pressing it still says why.
        const bool affordable = game.GetAllDiamond() >= price;
        if (Image* face = btn_Buy->gameObject().GetComponent<Image>())
            face->SetColor(affordable ? Color::White() : kUnaffordable);
        // Set in both cases, because the same label serves every locked skin and would otherwise
        // keep the tint of the one shown before.
        PriceLabel(*btn_Buy).SetColor(affordable ? m_PriceColour : kShortPrice);
    }
}

void ShopPanel::OnBackButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    EventCenter::Broadcast(EventDefine::ShowMainPanel);
    PanelTools::SetVisible(*this, false);
}

void ShopPanel::OnSelectButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    EventCenter::Broadcast(EventDefine::ChangeSkin, static_cast<int>(selectIndex));
    GameManager::Instance->SetSelectedSkin(selectIndex);
    EventCenter::Broadcast(EventDefine::ShowMainPanel);
    PanelTools::SetVisible(*this, false);
}

void ShopPanel::OnBuyButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    // The price charged is the one on the label, which RefreshUI writes as a plain number. Adding
    // a unit or separators to that text would make ParsePrice throw here.
    const std::int32_t price = ParsePrice(PriceLabel(*btn_Buy).GetText());
    GameManager& game = *GameManager::Instance;
    if (game.GetAllDiamond() < price) {
        // The banner shows it in the interface's language.
        EventCenter::Broadcast(EventDefine::Hint, std::string(N_("钻石不足")));
        Debug::Log("钻石不足，不能购买");
        return;
    }
    // The total changes by the amount passed, so a price of 100 goes in as -100. Only the picture
    // is recoloured here; the next RefreshUI finds the skin owned and swaps the buy button for the
    // select button.
    game.UpdateAllDiamond(-price);
    game.SetSkinUnloacked(selectIndex);
    PictureOf(parent->transform().GetChild(selectIndex)).SetColor(Color::White());
}

}  // namespace pellora
