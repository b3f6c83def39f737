#pragma once
// The skin shop: a horizontal row of skins; the one under the selection point is selectIndex,
// recomputed every frame from the row's position. It is enlarged and named, with the diamond total
// and either a select button (owned) or a buy button with the price (locked). On release the row
// glides so the selected item sits exactly on the selection point.
#include <cstdint>
#include <memory>

#include "core/ManagerVars.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace pellora {

class ShopPanel : public Behaviour {
public:
    static constexpr float kItemSpacing = 160;
    static constexpr float kContentHeight = 302;
    static constexpr float kSelectedSize = 160;
    static constexpr float kItemSize = 80;
    static constexpr float kGlideSeconds = 0.2f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::int32_t SelectIndex() const { return selectIndex; }
    // The content node's local x (the report shows it).
    float ContentX() const;

    // The index whose item a content position puts on the selection point: x / -160 rounded to the
    // nearest whole number, halves to the even neighbour.
    static std::int32_t IndexAt(float contentX);

private:
    void Show();
    void Init();
    void SetItemSize(std::int32_t index);
    void RefreshUI(std::int32_t index);
    void OnBackButtonClick();
    void OnSelectButtonClick();
    void OnBuyButtonClick();
    // Whether the shop is the panel in front (it takes the keys and the wheel then).
    bool InFront() const;

    std::shared_ptr<const ManagerVars> vars;
    Handle<RectTransform> parent;
    Handle<Text> txt_Name;
    Handle<Text> txt_Diamond;
    Handle<Button> btn_Back;
    Handle<Button> btn_Select;
    Handle<Button> btn_Buy;
    std::int32_t selectIndex = 0;
    Color m_PriceColour = Color::White();
};

}  // namespace pellora
