#include "platform/engine/TestComponents.h"

#include "platform/engine/SceneManager.h"

namespace pellora::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void ReloadOnUpdate::Update() {
    if (requested) return;
    requested = true;
    SceneManager::LoadScene("Reload");
}

PELLORA_REGISTER_COMPONENT(Recorder)
PELLORA_REGISTER_COMPONENT(Linker)
PELLORA_REGISTER_COMPONENT(ReloadOnUpdate)

}  // namespace pellora::test
