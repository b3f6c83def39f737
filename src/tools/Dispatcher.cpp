/*
 * Keeps, for each name, a list of callbacks tied to game objects, and calls them in the order they
 * were added when that name is notified. Entries whose object is gone are cleared out as a name is
 * added to or notified.
 */
#include "tools/Dispatcher.h"

#include <algorithm>

#include "platform/engine/Errors.h"

namespace pellora {

void Dispatcher::DropDestroyed(Observers& observers) {
    std::erase_if(observers, [](const Entry& e) { return e.go.IsEmpty(); });
}

void Dispatcher::AddObserver(GameObject* go, const std::string& name, Callback callback) {
    if (!go) throw ArgumentNullError("Value cannot be null.", "key");
    Observers& observers = m_mapCallback[name];
    DropDestroyed(observers);
    Handle<GameObject> key(go);
    // One object can hold one entry per name; a second raises an error instead of replacing the
    // callback.
    for (const Entry& e : observers)
        if (e.go == key)
            throw DuplicateKeyError("An item with the same key has already been added. Key: " + go->name());
    observers.push_back({key, std::move(callback)});
}

void Dispatcher::RemoveObserver(GameObject* go, const std::string& name) {
    auto it = m_mapCallback.find(name);
    if (it == m_mapCallback.end() || !go) return;
    Handle<GameObject> key(go);
    // The entry stays with an empty callback: Notify skips it, but it still counts in
    // ObserverCount and as a duplicate in AddObserver.
    for (Entry& e : it->second)
        if (e.go == key) e.callback = Callback();
}

void Dispatcher::RemoveAllObserver() {
    m_mapCallback.clear();
}

void Dispatcher::Notify(const std::string& name, Object* param) {
    auto it = m_mapCallback.find(name);
    if (it == m_mapCallback.end()) return;
    DropDestroyed(it->second);
    // A callback may add or remove observers; this delivery goes to those registered now. An object
    // destroyed at once by an earlier callback is passed over.
    Observers snapshot = it->second;
    for (const Entry& e : snapshot)
        if (e.callback && !e.go.IsEmpty()) e.callback(param);
}

// Being const, this filters out destroyed objects without removing them.
size_t Dispatcher::ObserverCount(const std::string& name) const {
    auto it = m_mapCallback.find(name);
    if (it == m_mapCallback.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.go.IsEmpty(); }));
}

}  // namespace pellora
