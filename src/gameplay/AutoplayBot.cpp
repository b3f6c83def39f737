#include "gameplay/AutoplayBot.h"

#include <cmath>
#include <memory>

#include "core/GameManager.h"
#include "gameplay/PlatformSpawner.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"

namespace pellora {

namespace {
// Path positions and platform positions are the same floats; the slack only absorbs rounding.
constexpr float kSamePlace = 0.01f;
// How far above a platform's position the character rests on it (its box on the platform's top).
constexpr float kOnPlatform = 0.1f;
// Standing still: what is left of the landing's vertical speed once the body rests.
constexpr float kStillSpeed = 0.05f;
// A tap the game did not take (another input in the same frame) is repeated after this many frames.
constexpr int kRetapFrames = 30;

// The game's objects live in the main scene, the bot outside it.
template <typename T>
T* FindInLiveScenes() {
    return Engine::TryCurrent() ? Object::FindObjectOfType<T>() : nullptr;
}
}  // namespace

void AutoplayBot::Attach() {
    auto bot = std::make_shared<AutoplayBot>();
    InputSystem::Current().AddSource([bot](double now) { bot->Apply(now); });
}

bool AutoplayBot::Find() {
    if (!m_Player) m_Player = FindInLiveScenes<PlayerController>();
    if (!m_Spawner) m_Spawner = FindInLiveScenes<PlatformSpawner>();
    return m_Player && m_Spawner;
}

AutoplayBot::Side AutoplayBot::Decide() {
    if (!Find() || !GameManager::Instance) return Side::None;
    const GameManager& game = *GameManager::Instance;
    if (!game.IsGameStarted || game.IsGameOver || game.IsPause) return Side::None;
    const PlayerController& player = *m_Player;
    if (player.IsJumping()) {
        m_TapTaken = true;
        return Side::None;
    }
    Handle<GameObject> standingOn = player.LastHitGo();
    if (!standingOn || player.NextPlatformLeft() == Vector3::Zero()) return Side::None;
    if (!player.my_Body || std::fabs(player.my_Body->velocity().y) > kStillSpeed) return Side::None;
    // Still on the platform of the last tap: after a hop, the landing is not seen yet; without one,
    // the tap was not taken and is repeated after a while.
    if (standingOn == m_TappedOn && (m_TapTaken || ++m_WaitFrames < kRetapFrames)) return Side::None;

    // On it, not passing it: a hop's rising tween crosses the target's trigger in mid-air.
    const Vector3 here = standingOn->transform().position();
    const Vector3 feet = player.transform().position();
    if (std::fabs(feet.x - here.x) > kSamePlace || std::fabs(feet.y - here.y) > kOnPlatform)
        return Side::None;
    const auto& path = m_Spawner->RecentMainPath();
    for (size_t i = path.size(); i-- > 0;) {
        if (std::fabs(path[i].x - here.x) > kSamePlace || std::fabs(path[i].y - here.y) > kSamePlace)
            continue;
        if (i + 1 >= path.size()) return Side::None;  // the path ends here (it never should)
        m_TappedOn = standingOn;
        m_TapTaken = false;
        m_WaitFrames = 0;
        return path[i + 1].x < here.x ? Side::Left : Side::Right;
    }
    return Side::None;
}

void AutoplayBot::Apply(double) {
    InputState& state = InputState::Get();
    // As a script's tap: a press, then the release in the next frame; never two changes in one.
    if (state.ButtonChangedThisFrame(0)) return;
    if (m_Holding) {
        state.ReleaseButton(0);
        m_Holding = false;
        return;
    }
    const Side side = Decide();
    if (side == Side::None) return;
    const float x = side == Side::Left ? kLeftX : kRightX;
    state.MovePointer(
        {x * static_cast<float>(Screen::width()), kTapY * static_cast<float>(Screen::height())});
    state.PressButton(0);
    m_Holding = true;
    ++m_Taps;
}

}  // namespace pellora
