#pragma once
// On the background picture: shows one background of the configuration, drawn at random per scene load.
#include <memory>

#include "core/ManagerVars.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/SpriteRenderer.h"

namespace pellora {

class BgTheme : public Behaviour {
public:
    SpriteRenderer* m_SpriteRenderer = nullptr;
    std::shared_ptr<const ManagerVars> vars;

    void Awake() override;

    // The index drawn; -1 before creation.
    int BackgroundIndex() const { return backgroundIndex; }

private:
    int backgroundIndex = -1;
};

}  // namespace pellora
