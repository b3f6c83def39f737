#pragma once
// dynamic_cast<T*> of components, with the answer "is it a T at all" kept per dynamic type: a
// component's type is fixed for its life, and a failing cast (the usual answer) walks the type's
// bases every time. Types are told apart by their type_info's address; a type with two of them
// just takes two entries.
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Behaviour.h"

namespace pellora {

template <typename T>
class ComponentCastCache {
public:
    T* Cast(Behaviour* component) {
        auto [it, added] = m_IsT.try_emplace(&typeid(*component), false);
        if (added) it->second = dynamic_cast<T*>(component) != nullptr;
        return it->second ? dynamic_cast<T*>(component) : nullptr;
    }

private:
    std::unordered_map<const std::type_info*, bool> m_IsT;
};

}  // namespace pellora
