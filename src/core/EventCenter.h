#pragma once
// The typed, process-wide event bus. Each event key holds one chain of exactly one CallBack type; any
// mismatch between the chain and a listener or a broadcast is a programming error and raises at once.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/CallBack.h"
#include "core/EventDefine.h"
#include "platform/engine/TypeName.h"

namespace pellora {

namespace event_center_detail {

// Identity and readable name of one CallBack type; compared by address.
struct ListenerType {
    std::string (*name)();
};

template <typename CB>
inline constexpr ListenerType kListenerType{&TypeName<CB>};

// A broadcast of a string literal is a broadcast of a string, as for CallBack<string> listeners.
template <typename T>
struct BroadcastArg {
    using Type = std::remove_cvref_t<T>;
};
template <typename T>
requires std::is_same_v < std::decay_t<T>,
const char* > || std::is_same_v<std::decay_t<T>, char*> struct BroadcastArg<T> { using Type = std::string; };

}  // namespace event_center_detail

class EventCenter {
public:
    EventCenter() = delete;

    template <typename... Args>
    static void AddListener(EventDefine eventType, const CallBack<Args...>& callBack) {
        auto& slot = OnListenerAdding(eventType, TypeOf<Args...>());
        // An empty listener leaves the chain as it was (an empty chain stays an empty entry).
        if (!callBack) return;
        // An untyped (empty) entry takes the type of its first listener.
        if (!slot || slot->type != &TypeOf<Args...>()) slot = std::make_unique<TypedChain<Args...>>();
        static_cast<TypedChain<Args...>&>(*slot).delegates.Add(callBack);
    }

    template <typename... Args>
    static void RemoveListener(EventDefine eventType, const CallBack<Args...>& callBack) {
        Chain& chain = OnListenerRemoving(eventType, TypeOf<Args...>());
        static_cast<TypedChain<Args...>&>(chain).delegates.Remove(callBack);
        OnListenerRemoved(eventType);
    }

    // The listener type follows the arguments: Broadcast(ChangeSkin, 3) reaches CallBack<int>, and
    // Broadcast<std::string>(Hint, "...") or Broadcast(Hint, "...") reaches CallBack<string>.
    template <typename... Given>
    static void Broadcast(EventDefine eventType, Given&&... args) {
        static_assert(sizeof...(Given) <= 5, "the bus carries at most five arguments");
        BroadcastAs<typename event_center_detail::BroadcastArg<Given>::Type...>(eventType,
                                                                                std::forward<Given>(args)...);
    }

    // Forgets every listener. For tests and tools that need a clean bus inside one process; the game
    // itself never clears the table.
    static void Clear();

private:
    using ListenerType = event_center_detail::ListenerType;

    // A chain that remembers its exact CallBack type.
    struct Chain {
        explicit Chain(const ListenerType& type) : type(&type) {}
        virtual ~Chain() = default;
        virtual bool Empty() const = 0;
        const ListenerType* type;
    };

    template <typename... Args>
    struct TypedChain final : Chain {
        TypedChain() : Chain(TypeOf<Args...>()) {}
        bool Empty() const override { return delegates.Empty(); }
        DelegateChain<void(Args...)> delegates;
    };

    // A present key with a null chain is the empty chain: it has no type yet.
    using Table = std::map<EventDefine, std::unique_ptr<Chain>>;

    template <typename... Args>
    static const ListenerType& TypeOf() {
        return event_center_detail::kListenerType<CallBack<Args...>>;
    }

    template <typename... Args, typename... Given>
    static void BroadcastAs(EventDefine eventType, Given&&... args) {
        auto it = m_EventTable.find(eventType);
        if (it == m_EventTable.end()) return;
        const Chain* chain = it->second.get();
        if (!chain || chain->type != &TypeOf<Args...>() || chain->Empty()) ThrowBroadcastMismatch(eventType);
        // Run the chain as it is now: listeners added or removed while it runs (even the removal of
        // this key) take effect from the next broadcast. The copy shares the list, it does not copy it.
        DelegateChain<void(Args...)> running = static_cast<const TypedChain<Args...>*>(chain)->delegates;
        running.Invoke(std::forward<Given>(args)...);
    }

    // Finds or creates the entry; raises when a non-empty chain of another type is there.
    static std::unique_ptr<Chain>& OnListenerAdding(EventDefine eventType, const ListenerType& offered);
    // Raises on a missing key, an empty chain or a chain of another type; returns the chain.
    static Chain& OnListenerRemoving(EventDefine eventType, const ListenerType& offered);
    // Drops the key once its chain is empty.
    static void OnListenerRemoved(EventDefine eventType);
    [[noreturn]] static void ThrowBroadcastMismatch(EventDefine eventType);

    static Table m_EventTable;
};

}  // namespace pellora
