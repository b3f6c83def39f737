/*
 * Copies a tree in two passes. CloneNode first builds every object and component, noting in the
 * remap table which copy stands for which source and queueing each component pair; CopyTree then
 * copies the fields of the queued pairs. By that time the table is complete, so a field can refer
 * to an object that comes later in the tree.
 */
#include "platform/engine/ObjectCopier.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"

namespace pellora {

// Holds borrowed pointers only: the copy belongs to its new object, and the source must stay alive
// until the field pass is over.
struct ObjectCopier::PendingCopy {
    Behaviour* copy;
    const Behaviour* source;
    const ComponentInfo* info;
};

struct ObjectCopier::CopyState {
    CopyContext ctx;
    std::vector<PendingCopy> pending;
};

GameObject* ObjectCopier::CopyTree(const GameObject& source, Scene& scene, Transform* parent) {
    CopyState state;
    GameObject* root = CloneNode(source, scene, parent, state);
    for (const auto& p : state.pending)
        for (const auto& field : p.info->fields) field.copy(*p.copy, *p.source, state.ctx);
    return root;
}

// Builds the node without running any lifecycle phase; activation comes after all fields are set.
GameObject* ObjectCopier::CloneNode(const GameObject& src, Scene& scene, Transform* parent, CopyState& state) {
    CopyContext& ctx = state.ctx;
    auto& pending = state.pending;
    GameObject* go = ObjectCopier::NewObject(scene, src.name(), parent);
    go->m_Tag = src.m_Tag;
    go->m_Layer = src.m_Layer;
    go->m_ActiveSelf = src.m_ActiveSelf;
    go->m_Transform.m_LocalPosition = src.m_Transform.m_LocalPosition;
    go->m_Transform.m_LocalScale = src.m_Transform.m_LocalScale;
    go->m_Transform.m_LocalRotation = src.m_Transform.m_LocalRotation;
    // The local values above are written straight into the transform, so it has to be told that
    // they changed.
    go->m_Transform.Invalidate();
    ctx.remap[&src] = go;
    for (const auto& c : src.m_Components) {
        const ComponentInfo* info = ComponentRegistry::Instance().FindFor(*c);
        if (!info) throw Exception("cannot copy a component of unregistered type " + ReadableTypeName(typeid(*c.get())));
        auto copy = info->create();
        copy->SetOwner(go);
        copy->m_Enabled = c->m_Enabled;
        // Components are entered in the table as well as objects, since a field may point at
        // either.
        ctx.remap[c.get()] = copy.get();
        // Queued before the move below, which hands ownership to the object and leaves `copy`
        // empty.
        pending.push_back({copy.get(), c.get(), info});
        go->m_Components.push_back(std::move(copy));
    }
    for (Transform* child : src.m_Transform.children()) CloneNode(child->gameObject(), scene, &go->m_Transform, state);
    return go;
}

GameObject* ObjectCopier::NewObject(Scene& scene, const std::string& name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = object.get();
    // The scene takes ownership here, and `go` stays usable as a plain pointer. Both directions of
    // the parent link are then set together, because walks go down through m_Children.
    scene.Adopt(std::move(object), parent == nullptr);
    if (parent) {
        go->m_Transform.m_Parent = parent;
        parent->m_Children.push_back(&go->m_Transform);
    }
    return go;
}

}  // namespace pellora
