#pragma once
// Delegates: a target plus a method (or a free function). Two delegates are equal when both the
// target and the method match, so a listener can be removed with a freshly made delegate.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Errors.h"

namespace pellora {

template <typename Sig>
class Delegate;

template <typename... Args>
class Delegate<void(Args...)> {
public:
    Delegate() = default;

    // A method on a target object: Delegate(this, &Player::OnChangeSkin).
    template <typename T, typename M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* target, M method) : m_Target(const_cast<void*>(static_cast<const void*>(target))) {
        static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
        std::memcpy(m_Method, &method, sizeof(M));
        m_Thunk = [](const Delegate& d, Args... args) {
            M m;
            std::memcpy(&m, d.m_Method, sizeof(M));
            (static_cast<T*>(d.m_Target)->*m)(std::forward<Args>(args)...);
        };
    }

    // A free (static) function.
    Delegate(void (*function)(Args...)) {  // NOLINT: implicit like the platform's method-group conversion
        using F = void (*)(Args...);
        std::memcpy(m_Method, &function, sizeof(F));
        m_Thunk = [](const Delegate& d, Args... args) {
            F f;
            std::memcpy(&f, d.m_Method, sizeof(F));
            f(std::forward<Args>(args)...);
        };
    }

    // Any callable (a lambda). Such a delegate is equal only to its own copies.
    template <typename F>
    static Delegate FromCallable(F&& callable) {
        Delegate d;
        auto holder = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        d.m_Target = holder.get();
        d.m_Holder = std::move(holder);
        d.m_Thunk = [](const Delegate& self, Args... args) {
            (*static_cast<std::function<void(Args...)>*>(self.m_Target))(std::forward<Args>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return m_Thunk != nullptr; }
    void* Target() const { return m_Target; }

    void operator()(Args... args) const {
        if (!m_Thunk) throw NullReferenceError();
        m_Thunk(*this, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.m_Target == b.m_Target && a.m_Thunk == b.m_Thunk &&
               std::memcmp(a.m_Method, b.m_Method, kMethodSize) == 0;
    }

private:
    static constexpr size_t kMethodSize = 2 * sizeof(void*);
    using Thunk = void (*)(const Delegate&, Args...);

    void* m_Target = nullptr;
    Thunk m_Thunk = nullptr;
    alignas(void*) unsigned char m_Method[kMethodSize] = {};
    std::shared_ptr<void> m_Holder;
};

// A multicast chain: runs its delegates in the order of addition. Removal takes the last equal
// occurrence; removing a delegate that is not there leaves the chain as it was.
// The list is copy-on-write: an invocation runs the list as it was when the invocation began, so
// delegates added or removed by a running listener take effect from the next invocation, and an
// invocation costs no copy.
template <typename Sig>
class DelegateChain;

template <typename... Args>
class DelegateChain<void(Args...)> {
public:
    using DelegateType = Delegate<void(Args...)>;
    using List = std::vector<DelegateType>;

    void Add(const DelegateType& d) {
        auto next = m_List ? std::make_shared<List>(*m_List) : std::make_shared<List>();
        next->push_back(d);
        m_List = std::move(next);
    }

    // Returns whether an equal delegate was found and removed.
    bool Remove(const DelegateType& d) {
        if (!m_List) return false;
        for (auto it = m_List->rbegin(); it != m_List->rend(); ++it) {
            if (*it == d) {
                auto next = std::make_shared<List>(*m_List);
                next->erase(next->begin() + (std::distance(it, m_List->rend()) - 1));
                m_List = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    void Clear() { m_List.reset(); }
    bool Empty() const { return !m_List || m_List->empty(); }
    size_t Count() const { return m_List ? m_List->size() : 0; }
    const List& Delegates() const {
        static const List empty;
        return m_List ? *m_List : empty;
    }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> running = m_List;
        if (!running) return;
        for (const auto& d : *running) d(args...);
    }

private:
    std::shared_ptr<const List> m_List;
};

}  // namespace pellora
