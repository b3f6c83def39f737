#pragma once
// The bus's listener types: delegates returning nothing with 0 to 5 arguments. Each argument list is a
// distinct type, so CallBack<int> and CallBack<bool> never share an event.
#include <string>
#include <utility>

#include "platform/engine/Delegate.h"
#include "platform/engine/TypeName.h"

namespace pellora {

template <typename... Args>
class CallBack : public Delegate<void(Args...)> {
    static_assert(sizeof...(Args) <= 5, "the bus carries at most five arguments");

public:
    using Base = Delegate<void(Args...)>;
    using Base::Base;

    CallBack() = default;
    CallBack(const Base& delegate) : Base(delegate) {}  // NOLINT: a plain delegate of the same shape converts

    // A listener from a lambda; equal only to its own copies, so keep it to remove it later.
    template <typename F>
    static CallBack FromCallable(F&& callable) {
        return CallBack(Base::FromCallable(std::forward<F>(callable)));
    }
};

template <typename... Args>
struct TypeNameOf<CallBack<Args...>> {
    static std::string Get() {
        if constexpr (sizeof...(Args) == 0) {
            return "CallBack";
        } else {
            return "CallBack<" + TypeNameList<Args...>() + ">";
        }
    }
};

}  // namespace pellora
