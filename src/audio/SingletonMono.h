#pragma once
// The lazily made single instance of a scene-object behaviour: the first access makes a new scene
// object named after T, adds a T (whose creation runs inside this first access) and marks the
// object to survive scene loads. A destroyed instance counts as empty, so the next access makes a
// new one. Scenes are not searched for an existing T.
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeName.h"

namespace pellora {

template <typename T>
class SingletonMono : public Behaviour {
public:
    static T* Instance() {
        if (Application::isPlaying() && !instacne) {
            GameObject* go = GameObject::Create(TypeName<T>());
            instacne = Handle<T>(go->AddComponent<T>());
            DontDestroyOnLoad(go);
        }
        return instacne.Get();
    }

private:
    static inline Handle<T> instacne;
};

}  // namespace pellora
