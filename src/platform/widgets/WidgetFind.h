#pragma once
// Lookups the panels use on their widget trees. A missing path or component gives null, so the
// field stays empty and its first use raises NullReferenceError through its handle.
#include <string>

#include "platform/engine/GameObject.h"

namespace pellora {

class WidgetFind {
public:
    // The component on the child at a path ("Diamond/txt_DiamondCount"), inactive children included.
    template <typename T>
    static T* Child(const Component& from, const std::string& path) {
        return Child<T>(from.gameObject(), path);
    }
    template <typename T>
    static T* Child(const GameObject& from, const std::string& path) {
        Transform* t = from.transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // The first one on the object itself, then among its children depth-first in child order
    // (inactive ones included, as panels look them up before showing themselves).
    template <typename T>
    static T* InChildren(const GameObject& from) {
        return from.GetComponentInChildren<T>(true);
    }
};

}  // namespace pellora
