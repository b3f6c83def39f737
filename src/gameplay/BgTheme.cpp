/*
 * Picks a random background sprite from the configuration on waking and hands it to the renderer
 * on the same object, throwing if either is missing.
 */
#include "gameplay/BgTheme.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace pellora {

void BgTheme::Awake() {
    vars = ManagerVars::GetManagerVars();
    if (!vars) throw NullReferenceError("the configuration asset \"ManagerVarsContainer\" is missing");
    m_SpriteRenderer = gameObject().GetComponent<SpriteRenderer>();
    if (!m_SpriteRenderer)
        throw NullReferenceError("the background '" + gameObject().name() + "' has no SpriteRenderer");
    const int i = Random::Range(0, static_cast<int>(vars->bgThemeSpriteList.size()) - 1);
    // An index outside the list makes at() throw, and backgroundIndex then stays -1.
    m_SpriteRenderer->SetSprite(vars->bgThemeSpriteList.at(static_cast<size_t>(i)));
    backgroundIndex = i;
}

PELLORA_REGISTER_COMPONENT(BgTheme)

}  // namespace pellora
