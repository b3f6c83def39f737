#pragma once
// A template object ("prefab"): an object tree read from NAME.template.json under the resources,
// kept outside every scene. Instantiate() copies it into the running scene.
#include <memory>

#include "platform/engine/Resource.h"
#include "platform/engine/Scene.h"

namespace pellora {

class GameObject;

class Template : public Resource {
public:
    Template() : m_Storage(std::make_unique<Scene>("<template>", -1, false)) {}
    GameObject& root() const { return *m_Root; }
    Scene& storage() { return *m_Storage; }
    void SetRoot(GameObject* root) { m_Root = root; }

private:
    std::unique_ptr<Scene> m_Storage;
    GameObject* m_Root = nullptr;
};

}  // namespace pellora
