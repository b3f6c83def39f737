#pragma once
// Position, scale and z rotation of a scene object, and its place in the hierarchy.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace pellora {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}

    GameObject& gameObject() const { return *m_GameObject; }

    Vector3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 p);
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s);
    // Rotation about z in degrees.
    float localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(float degrees);

    // World-space position, scale (product of the chain) and rotation.
    Vector3 position() const { return world().position; }
    void SetPosition(Vector3 p);
    Vector3 lossyScale() const { return world().scale; }
    float rotation() const { return world().rotation; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return m_Parent; }
    // Moves this object under a new parent (nullptr: a root of its scene). With worldPositionStays the
    // world position is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_Children.size()); }
    // Checked: an index outside the children raises std::out_of_range.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // A child by path of names, "Btns/btn_Shop"; includes inactive children. nullptr when absent.
    Transform* Find(const std::string& path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped on every change of this transform or any ancestor (physics and caches compare it).
    unsigned long long version() const { return world().version; }
    // Marks this transform and its ancestors as followed by a world outside the hierarchy (the
    // physics world follows its bodies' and colliders' transforms). The mark stays, and moves under
    // a new parent with the transform.
    void Watch();
    // Changes of followed transforms so far: unchanged means none of them has moved since it was
    // read, so whoever follows them can skip looking.
    static unsigned long long watchedChanges();

private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectCopier;
    friend class ObjectLoader;
    void Touch();
    // The world values, worked out on first use after a change and kept until this transform or
    // an ancestor changes. Each is computed exactly as the uncached chain walk would, so a cached
    // value and a fresh one are the same bits. A valid cache implies a valid cache on the parent,
    // which lets Invalidate stop at the first node that is already out of date.
    struct World {
        Vector3 position;
        Vector3 scale;
        float rotation = 0;
        unsigned long long version = 0;
    };
    const World& world() const { return m_WorldValid ? m_World : ComputeWorld(); }
    const World& ComputeWorld() const;
    // Drops the kept world values of this transform and everything under it; for every change of
    // a local value or the parent, including the friends' direct writes.
    void Invalidate();

    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition{};
    Vector3 m_LocalScale{1, 1, 1};
    float m_LocalRotation = 0;
    unsigned long long m_Version = 0;
    bool m_Watched = false;  // so are all ancestors of a watched transform
    mutable bool m_WorldValid = false;
    mutable World m_World;
};

}  // namespace pellora
