/*
 * Copies an object tree into the parent's scene, or into the active scene when there is no parent
 * or the parent has no scene. ActivateTree comes last, so whatever it runs finds the copy's name
 * and position already set.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectCopier.h"

namespace pellora {

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : engine.activeScene();
    GameObject* copy = ObjectCopier::CopyTree(original, scene, parent);
    // Copying a copy adds the suffix again: "Orb(Clone)" becomes "Orb(Clone)(Clone)".
    copy->SetName(original.name() + "(Clone)");
    engine.ActivateTree(copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : engine.activeScene();
    GameObject* copy = ObjectCopier::CopyTree(original, scene, parent);
    copy->SetName(original.name() + "(Clone)");
    copy->transform().SetPosition(position);
    engine.ActivateTree(copy);
    return copy;
}

}  // namespace pellora
