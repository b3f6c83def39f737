#pragma once
// A string-keyed notification channel beside the event bus, for the platform services: the wait
// indicator, network errors and the no-network notice. Each scene object has at most one callback
// per name.
//
// Observers are keyed by their scene object's handle, not its address: once the object is destroyed
// its entries are dropped and never called, so an observer living in a reloaded scene cannot be
// reached after the reload (and a new object at the same address is a new key).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/Singleton.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

namespace pellora {

class Dispatcher : public Singleton<Dispatcher> {
public:
    using Callback = Delegate<void(Object*)>;

    // Payload of "UI_ShowOrHideWait": 1 shows the wait indicator, 0 hides it.
    class Param : public Object {
    public:
        Param() = default;
        explicit Param(int value) : intValue(value) {}
        int intValue = 0;
    };

    static Dispatcher& getInstance() { return Instance(); }

    // Raises DuplicateKeyError when `go` already has an entry under `name`, also a removed one.
    void AddObserver(GameObject* go, const std::string& name, Callback callback);
    // Keeps `go` listed under `name` without a callback, so adding it again for `name` fails.
    void RemoveObserver(GameObject* go, const std::string& name);
    void RemoveAllObserver();
    // Calls the callbacks registered when the call began, in registration order. An error raised by
    // a callback leaves at once.
    void Notify(const std::string& name, Object* param);

    // Observers (removed ones included) of live objects under `name`.
    size_t ObserverCount(const std::string& name) const;

private:
    struct Entry {
        Handle<GameObject> go;
        Callback callback;  // empty once removed
    };
    using Observers = std::vector<Entry>;  // in registration order
    static void DropDestroyed(Observers& observers);

    std::unordered_map<std::string, Observers> m_mapCallback;
};

}  // namespace pellora
