/*
 * Connects two buttons of the canvas to handlers that change the banner and log, and registers an
 * overlay drawer. The start handler and the overlay's Clear button share the click count.
 */
#include "app/demo/DemoCanvas.h"

#include <fmt/format.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/locale/Catalog.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ImmediateGui.h"
#include "platform/widgets/WidgetFind.h"

namespace pellora::demo {

PELLORA_REGISTER_COMPONENT(DemoCanvas)

void DemoCanvas::Awake() {
    // A button that is not found is skipped, and the rest of the setup still runs.
    if (auto* b = WidgetFind::Child<Button>(*this, "Buttons/btn_Start")) b->onClick.AddListener(this, &DemoCanvas::OnStartClick);
    if (auto* b = WidgetFind::Child<Button>(*this, "Buttons/btn_Shop")) b->onClick.AddListener(this, &DemoCanvas::OnShopClick);
    OverlaySystem::AddDrawer(this, [this] { OnGui(); });
}

void DemoCanvas::OnStartClick() {
    ++m_Clicks;
    banner->SetText(N_("Best score  ") + std::to_string(m_Clicks));
    Debug::Log("demo: start pressed");
}

void DemoCanvas::OnShopClick() {
    banner->SetText(N_("钻石不足"));
    Debug::Log("demo: shop pressed");
}

void DemoCanvas::OnGui() {
    // Clearing leaves the banner as it is; the next start press shows 1.
    if (GUI::Button({0, 0, 160, 60}, "Clear")) m_Clicks = 0;
    float dt = Time::unscaledDeltaTime();
    // A zero frame length shows 0 instead of dividing by zero.
    GUI::Label({170, 10, 200, 60}, fmt::format("FPS: {:.0f}", dt > 0 ? 1 / dt : 0.0f), GUIStyle{28});
}

}  // namespace pellora::demo
