#include "platform/ads/AdOverlay.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/ToastLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/locale/Catalog.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/FontLibrary.h"

namespace pellora {

namespace {
const bool kAdOverlayRegistered =
    Engine::RegisterSystemFactory(AdOverlay::kSystemOrder, [] { return std::make_unique<AdOverlay>(); });

// The close button's side in the focus ring's units: the ring round it is as bold as round a
// panel's button of that size.
constexpr float kCloseUnits = 120;

// Draws one line (or a wrapped block) of white text centred on (cx, cy).
void DrawText(SDL_Renderer* r, const std::string& text, int pixelSize, int cx, int cy, int wrap) {
    TTF_Font* font = FontLibrary::ForText("sans-serif", pixelSize, text);
    // Text is optional here: a missing font or a failed rendering leaves it out, and the rest of
    // the frame is still drawn.
    if (!font) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    if (!s) return;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, s)) {
        // Text of 200 by 40 centred on (360, 640) starts at (260, 620). The surface supplies the
        // size, so it is freed only after the copy.
        SDL_Rect dst{cx - s->w / 2, cy - s->h / 2, s->w, s->h};
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
}
}  // namespace

AdOverlay::AdOverlay() {
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) render->AddPass(kPassOrder, this);
}

SDL_Rect AdOverlay::CloseButton(int width, int height) {
    int side = std::max(32, std::min(width, height) / 9);
    // Inside the safe area: a phone's notch must not cover the one way out of an ad.
    const Screen::Insets in = Screen::safeAreaInsets();
    return SDL_Rect{width - side - side / 3 - static_cast<int>(in.right), side / 3 + static_cast<int>(in.top),
                    side, side};
}

void AdOverlay::OnFrameBegin() {
    auto& agent = AdMediationAgent::Instance();
    // The ad holds the input capture, so it reads the raw state; a headless window draws the ad
    // too, and a scripted tap on its close button closes it there as well.
    if (agent.showing() == AdKind::None || !Window::isOpen()) return;
    // The close button holds the focus, as a panel's button does: Enter, Space or A press it,
    // Escape or B back out of the ad. The keys stay unseen by what lies under it.
    const InputState& s = InputState::Get();
    if (s.KeyDown(SDLK_ESCAPE) || s.KeyDown(SDLK_RETURN) || s.KeyDown(SDLK_KP_ENTER) ||
        s.KeyDown(SDLK_SPACE) || s.PadButtonDown(SDL_CONTROLLER_BUTTON_B) ||
        s.PadButtonDown(SDL_CONTROLLER_BUTTON_A)) {
        agent.CloseShowingAd();
        return;
    }
    if (!s.ButtonDown(0)) return;
    Vector2 p = Input::mousePosition();
    SDL_Rect close = CloseButton(Screen::width(), Screen::height());
    SDL_Point top{static_cast<int>(p.x), static_cast<int>(Screen::height() - p.y)};
    if (SDL_PointInRect(&top, &close))
        agent.CloseShowingAd();
    else
        agent.ClickShowingAd();
}

void AdOverlay::Render(SDL_Renderer* r) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_BlendMode previous;
    SDL_GetRenderDrawBlendMode(r, &previous);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    AdKind showing = AdMediationAgent::Instance().showing();
    if (showing != AdKind::None) {
        SDL_SetRenderDrawColor(r, 24, 26, 38, 255);
        SDL_RenderFillRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 250, 190, 40, 255);
        SDL_Rect band{0, h / 2 - h / 10, w, h / 5};
        SDL_RenderFillRect(r, &band);
        DrawText(r, showing == AdKind::Interstitial ? Tr("Interstitial ad") : Tr("Rewarded video"),
                 std::max(16, h / 24), w / 2, h / 2, w * 9 / 10);
        DrawText(r, Tr("stand-in ad"), std::max(12, h / 48), w / 2, h / 2 + h / 7, w * 9 / 10);
        SDL_Rect close = CloseButton(w, h);
        SDL_SetRenderDrawColor(r, 230, 230, 230, 255);
        SDL_RenderFillRect(r, &close);
        SDL_SetRenderDrawColor(r, 24, 26, 38, 255);
        for (int d = -1; d <= 1; ++d) {
            SDL_RenderDrawLine(r, close.x + 8 + d, close.y + 8, close.x + close.w - 8 + d,
                               close.y + close.h - 8);
            SDL_RenderDrawLine(r, close.x + close.w - 8 + d, close.y + 8, close.x + 8 + d,
                               close.y + close.h - 8);
        }
        FocusRing::Draw(r,
                        SDL_FRect{static_cast<float>(close.x), static_cast<float>(close.y),
                                  static_cast<float>(close.w), static_cast<float>(close.h)},
                        static_cast<float>(close.w) / kCloseUnits);
    }

    int y = h - h / 8;
    for (const auto& toast : ToastLog::Visible(Time::realtimeSinceStartup())) {
        int size = std::max(14, h / 40);
        SDL_Rect box{w / 10, y - size, w * 8 / 10, size * 2};
        SDL_SetRenderDrawColor(r, 40, 40, 40, 220);
        SDL_RenderFillRect(r, &box);
        // Toasts keep the text they were given; the player reads its translation.
        DrawText(r, Tr(toast.text), size, w / 2, y, box.w - size);
        y -= size * 3;
    }
    SDL_SetRenderDrawBlendMode(r, previous);
}

}  // namespace pellora
