/*
 * Implements the journal and the larger test behaviours, and registers the component types so that
 * fixture files can name them.
 */
#include "platform/engine/TestComponents.h"

#include "platform/engine/SceneManager.h"

namespace pellora::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void ReloadOnUpdate::Update() {
    // The flag belongs to the instance, so a reloaded scene starts with a fresh one.
    if (requested) return;
    requested = true;
    SceneManager::LoadScene("Reload");
}

void Prober::Awake() {
    Journal().push_back("Awake:" + name());
    sawByName = GameObject::Find(findName) != nullptr;
    sawByTag = GameObject::FindWithTag(findTag) != nullptr;
    sawChildComponent = gameObject().GetComponentInChildren<Recorder>() != nullptr;
    sawChildActive = transform().childCount() > 0 && transform().GetChild(0).gameObject().activeInHierarchy();
    // Comes last, so that the fields above describe the scene before anything is hidden.
    if (GameObject* h = hide.Get()) h->SetActive(false);
}

PELLORA_REGISTER_COMPONENT(Recorder)
PELLORA_REGISTER_COMPONENT(Linker)
PELLORA_REGISTER_COMPONENT(ReloadOnUpdate)
PELLORA_REGISTER_COMPONENT(Prober)

}  // namespace pellora::test
