#pragma once
// A handle to a scene object or component that reads as empty once the target is destroyed.
// Using an empty handle raises NullReferenceError instead of touching freed memory.
#include <memory>
#include <type_traits>

#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"

namespace pellora {

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT
    Handle(T* object) {        // NOLINT: a live pointer converts to a handle
        if (object) m_Token = static_cast<const Object*>(object)->Token();
    }
    template <typename U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& other) : m_Token(other.RawToken()) {}  // NOLINT

    T* Get() const {
        if (!m_Token || !m_Token->object) return nullptr;
        return static_cast<T*>(m_Token->object);
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { m_Token.reset(); }

    // Two handles are equal when they name the same object, or are both empty.
    template <typename U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(ObjectPtr()) == static_cast<const void*>(other.ObjectPtr());
    }
    bool operator==(std::nullptr_t) const { return IsEmpty(); }

    const std::shared_ptr<ObjectToken>& RawToken() const { return m_Token; }
    const Object* ObjectPtr() const { return m_Token ? m_Token->object : nullptr; }

    // A handle of a derived type when the object is one; empty otherwise.
    template <typename U>
    Handle<U> As() const {
        Handle<U> out;
        if (auto* p = dynamic_cast<U*>(m_Token ? m_Token->object : nullptr)) out = Handle<U>(p);
        return out;
    }

private:
    // Handles of T are only ever made from a T*, so the stored Object* is a T.
    T* Checked() const {
        T* p = Get();
        if (!p) throw NullReferenceError();
        return p;
    }
    template <typename>
    friend class Handle;
    std::shared_ptr<ObjectToken> m_Token;
};

}  // namespace pellora
