#pragma once
// Loading scenes by name or build index. A load requested during a frame happens after that
// frame's late updates; objects marked to survive are kept.
#include <string>

namespace pellora {

class Scene;

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
};

}  // namespace pellora
