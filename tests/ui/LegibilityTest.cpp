// Legible on a handheld's 1280x800 screen and in a small 1000x600 window, in each language: on
// every screen a player reaches, each label's lowercase letters are at least 9 px tall and its
// capitals (and Chinese characters) at least 12 px, measured on the drawn frame: the frame with
// the label showing "xxxxx" (then "HHHHH", then its own text) against the frame without it, less
// the label's outline. And in
// a narrow window the next platforms of the path stay in view.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "core/GameManager.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/PlatformSpawner.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/Object.h"
#include "platform/locale/Catalog.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/ScriptCheck.h"
#include "ui/GameScreenTest.h"

namespace pellora::test {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class LegibilityTest : public GameScreenTest {
protected:
    void TearDown() override {
        GameScreenTest::TearDown();
        Catalog::Unload();
    }

    Surface Frame() { return Surface(Draw(), &SDL_FreeSurface); }

    // The labels a player sees now: active, enabled and not see-through.
    std::vector<Text*> Labels() {
        std::vector<Text*> out;
        for (GameObject* root : SceneManager::GetActiveScene().roots())
            for (Text* t : root->GetComponentsInChildren<Text>(false))
                if (t->isActiveAndEnabled() && t->color.a > 0.5f) out.push_back(t);
        return out;
    }

    // Height in pixels of the ink one label adds: the run of rows, around its box's middle, where
    // the two frames differ. Columns are those of its box; rows reach beyond it, as a text bigger
    // than its box does.
    // Chinese characters have gaps between their strokes: for them (`spread`) every inked row in
    // reach counts, from the first to the last.
    static int InkHeight(const SDL_Surface& with, const SDL_Surface& without, const ScreenRect& box,
                         bool spread = false) {
        const int x0 = std::max(0, static_cast<int>(box.x)),
                  x1 = std::min(with.w, static_cast<int>(box.x + box.w));
        auto rowHasInk = [&](int y) {
            if (y < 0 || y >= with.h) return false;
            const auto* a = static_cast<const Uint32*>(with.pixels) + y * (with.pitch / 4);
            const auto* b = static_cast<const Uint32*>(without.pixels) + y * (without.pitch / 4);
            for (int x = x0; x < x1; ++x) {
                int most = 0;
                for (int shift : {0, 8, 16})
                    most = std::max(most, std::abs(static_cast<int>((a[x] >> shift) & 0xFF) -
                                                   static_cast<int>((b[x] >> shift) & 0xFF)));
                if (most > 60) return true;
            }
            return false;
        };
        const int middle = static_cast<int>(box.y + box.h / 2);
        const int reach = static_cast<int>(box.h / 2) + 40;
        // The inked row nearest the middle, then the rows joined to it.
        int start = -1;
        for (int d = 0; d <= reach && start < 0; ++d)
            for (int y : {middle - d, middle + d})
                if (start < 0 && rowHasInk(y)) start = y;
        if (start < 0) return 0;
        if (spread) {
            int first = middle - reach, last = middle + reach;
            while (!rowHasInk(first)) ++first;
            while (!rowHasInk(last)) --last;
            return last - first + 1;
        }
        int top = start, bottom = start;
        while (rowHasInk(top - 1)) --top;
        while (rowHasInk(bottom + 1)) ++bottom;
        return bottom - top + 1;
    }

    // Every label drawn with `sample` (or its own text) against none, each measured.
    std::map<Text*, int> Measure(const std::vector<Text*>& labels, const char* sample) {
        std::map<Text*, std::string> own;
        for (Text* t : labels) {
            own[t] = t->GetText();
            t->SetText("");
        }
        Surface without = Frame();
        for (Text* t : labels) t->SetText(sample ? std::string(sample) : own[t]);
        Surface with = Frame();
        std::map<Text*, int> heights;
        for (Text* t : labels) {
            LayoutNode node;
            // A light label's outline is what sets it off a light backdrop: measured with it, then
            // taken off both ends.
            if (WidgetLayout::Resolve(t->gameObject(), node)) {
                const int outline =
                    t->outlineColor.a > 0
                        ? static_cast<int>(std::lround(t->outlineWidth * node.pixelsPerUnit.y))
                        : 0;
                heights[t] = std::max(0, InkHeight(*with, *without, node.rect, !sample) - 2 * outline);
            }
            t->SetText(own[t]);
        }
        return heights;
    }

    // Checks every label of the screen now shown; returns how many were measured.
    int CheckScreen(const std::string& screen, const std::string& language) {
        SCOPED_TRACE(screen);
        const std::vector<Text*> labels = Labels();
        const auto lower = Measure(labels, "xxxxx");
        const auto upper = Measure(labels, "HHHHH");
        const auto shown = Measure(labels, nullptr);
        int measured = 0;
        for (Text* t : labels) {
            const std::string text = t->DisplayText();
            if (text.empty()) continue;
            ++measured;
            const std::string where = t->gameObject().name() + " \"" + text + "\"";
            EXPECT_GE(lower.at(t), 9) << where << ": lowercase letters";
            EXPECT_GE(upper.at(t), 12) << where << ": capitals";
            if (language != "en" && HasChinese(text)) {
                EXPECT_GE(shown.at(t), 12) << where << ": Chinese characters";
            }
        }
        return measured;
    }
};

TEST_F(LegibilityTest, EveryLabelOnEveryScreenIsBigEnoughAt1280x800And1000x600) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1280, 800}, Size{1000, 600}}) {
        for (const char* language : {"en", "zh", "zh-Hant"}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + language);
            Start("Login", size.w, size.h);
            Catalog::Load(PELLORA_LOCALE_DIR, language);
            int measured = CheckScreen("login", language);
            Play("0 click btn_Login", 30);
            ASSERT_EQ(SceneManager::GetActiveScene().name(), "Main");
            const std::vector<std::pair<std::string, std::string>> screens = {
                {"settings", "0 click btn_Settings"},
                {"quit", "0 key Escape\n0.5 key Escape"},
                {"ranking", "0 key Escape\n0.5 click btn_Rank"},
                {"reset", "0 click btn_Close\n0.5 click btn_Reset"},
                {"shop", "0 click btn_No\n0.5 click btn_Shop\n0.9 wheel -1"},
                {"no diamonds", "0 click btn_Buy"},
                {"first run", "0 click btn_Back\n0.5 click btn_Start"},
                {"paused", "0 key Escape"},
            };
            for (const auto& [screen, script] : screens) {
                Play(script, 30);
                measured += CheckScreen(screen, language);
            }
            Play("0 key Escape", 5);
            for (int i = 0; i < 30 && !GameManager::Instance->IsGameOver; ++i) Play("0 tap 0.25 0.5", 20);
            ASSERT_TRUE(GameManager::Instance->IsGameOver);
            Frames(150);
            measured += CheckScreen("game over", language);
            EXPECT_GE(measured, 25) << "the screens' labels were found";
            TearDown();
            SetUp();
        }
    }
}

TEST_F(LegibilityTest, ANarrowWindowKeepsThePlatformsInViewAcrossItsWidth) {
    // As wide as a phone's view or more: in a window narrower than that, the view grows taller.
    for (const auto& [w, h] : {std::pair{400, 1000}, std::pair{540, 960}, std::pair{300, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Start("Main", w, h, true);
        AutoplayBot::Attach();
        int seen = 0;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            Frames(1);
            if (frame % 15 != 0) continue;
            const Camera& camera = *Camera::main();
            const float half = 0.4f * camera.pixelsPerUnit();  // most of a platform's half width
            const auto* player = Object::FindObjectOfType<PlayerController>();
            const auto* spawner = Object::FindObjectOfType<PlatformSpawner>();
            ASSERT_TRUE(player && spawner);
            Handle<GameObject> on = player->LastHitGo();
            if (!on) continue;
            const Vector3 here = on->transform().position();
            const auto& path = spawner->RecentMainPath();
            for (size_t i = 0; i < path.size(); ++i) {
                if (std::fabs(path[i].x - here.x) > 0.01f || std::fabs(path[i].y - here.y) > 0.01f) continue;
                // The next three platforms of the path, where the player is about to hop.
                for (size_t k = i + 1; k <= i + 3 && k < path.size(); ++k) {
                    const Vector3 at = camera.WorldToScreenPoint({path[k].x, path[k].y, 0});
                    ++seen;
                    EXPECT_GE(at.x - half, 0) << "the path runs off the left edge";
                    EXPECT_LE(at.x + half, static_cast<float>(w)) << "the path runs off the right edge";
                    EXPECT_LE(at.y, static_cast<float>(h)) << "the path runs off the top";
                }
                break;
            }
        }
        EXPECT_GT(seen, 60);
        EXPECT_GT(GameManager::Instance->GetGameScore(), 10) << "the bot kept hopping";
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace pellora::test
