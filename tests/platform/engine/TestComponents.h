#pragma once
// Behaviours the engine tests load from their fixture scenes and templates.
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace pellora::test {

// Every lifecycle call as "Phase:objectName", in order.
std::vector<std::string>& Journal();

class Recorder : public Behaviour {
public:
    int updates = 0;
    std::string lastMessage;
    void Awake() override { Journal().push_back("Awake:" + name()); }
    void OnEnable() override { Journal().push_back("OnEnable:" + name()); }
    void Start() override { Journal().push_back("Start:" + name()); }
    void Update() override { ++updates; }
    void OnDisable() override { Journal().push_back("OnDisable:" + name()); }
    void OnDestroy() override { Journal().push_back("OnDestroy:" + name()); }
    void OnHostAnswer(const std::string& text) { lastMessage = text; }
    template <typename D>
    static void Describe(D& d) {
        d.Message("OnHostAnswer", &Recorder::OnHostAnswer);
    }
};

class Linker : public Behaviour {
public:
    Handle<GameObject> target;
    Handle<Recorder> recorder;
    float speed = 1;
    std::string label;
    std::vector<int> numbers;
    template <typename D>
    static void Describe(D& d) {
        d.Field("target", &Linker::target);
        d.Field("recorder", &Linker::recorder);
        d.Field("speed", &Linker::speed);
        d.Field("label", &Linker::label);
        d.Field("numbers", &Linker::numbers);
    }
};

// Notes in its creation step what it can see of the scene around it, then deactivates `hide`.
class Prober : public Behaviour {
public:
    std::string findName;
    std::string findTag;
    Handle<GameObject> hide;
    bool sawByName = false;
    bool sawByTag = false;
    bool sawChildComponent = false;
    bool sawChildActive = false;
    void Awake() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("findName", &Prober::findName);
        d.Field("findTag", &Prober::findTag);
        d.Field("hide", &Prober::hide);
    }
};

// Requests a reload of its own scene in its first Update, and notes the phases that still run.
class ReloadOnUpdate : public Behaviour {
public:
    static inline int lateUpdatesAfterRequest = 0;
    bool requested = false;
    void Update() override;
    void LateUpdate() override {
        if (requested) ++lateUpdatesAfterRequest;
    }
};

}  // namespace pellora::test
