/*
 * Passes scene calls to the current Engine; loading only places a request there, and the active
 * scene comes back by reference.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"

namespace pellora {

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestLoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoadScene(buildIndex); }
Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace pellora
