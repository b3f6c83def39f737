/*
 * Works out world position, scale and z rotation from local values up the parent chain, and edits
 * that chain. A setter stores its local value and calls Touch, which stamps a new version and
 * drops the cached world values below it; the next read through world() rebuilds them. SetParent
 * reads the old world values first, relinks, then derives new local values from them if the world
 * placement is to stay.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace pellora {

namespace {
// One clock serves all transforms, so a fresh stamp is higher than any given before and the
// maximum along a chain rises whenever a member of it is touched.
unsigned long long g_TransformClock = 0;
unsigned long long g_WatchedChanges = 0;

// Positive degrees turn counter-clockwise: (1, 0) by 90 gives about (0, 1). z passes through, and
// a zero angle returns the input bit for bit.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::Touch() {
    m_Version = ++g_TransformClock;
    if (m_Watched) ++g_WatchedChanges;
    Invalidate();
}

void Transform::Invalidate() {
    if (!m_WorldValid) return;  // nothing under it is valid either
    m_WorldValid = false;
    for (Transform* child : m_Children) child->Invalidate();
}

const Transform::World& Transform::ComputeWorld() const {
    // The same walks, in the same order, as without the cache: float products and sums of the
    // chain are not associative, so the parent's kept values cannot be reused for scale and rotation.
    World w;
    w.scale = m_LocalScale;
    w.rotation = m_LocalRotation;
    w.version = m_Version;
    for (const Transform* t = m_Parent; t; t = t->m_Parent) {
        w.scale = {w.scale.x * t->m_LocalScale.x, w.scale.y * t->m_LocalScale.y, w.scale.z * t->m_LocalScale.z};
        w.rotation += t->m_LocalRotation;
        w.version = std::max(w.version, t->m_Version);
    }
    // The parent's TransformPoint goes through its own world(), so the parent's cache, and in turn
    // each ancestor's, is valid before this one is marked so. Invalidate's early stop depends on
    // that.
    w.position = m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
    m_World = w;
    m_WorldValid = true;
    return m_World;
}

void Transform::Watch() {
    // Stopping at the first marked node is enough, because its ancestors are already marked.
    for (Transform* t = this; t && !t->m_Watched; t = t->m_Parent) t->m_Watched = true;
}

unsigned long long Transform::watchedChanges() { return g_WatchedChanges; }

void Transform::SetLocalPosition(Vector3 p) {
    m_LocalPosition = p;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    m_LocalScale = s;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    m_LocalRotation = degrees;
    Touch();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const World& w = world();
    const Vector3 s = w.scale;
    // Scale, then rotate, then move. With position (10, 0), scale 2 and rotation 90, local (1, 0)
    // becomes (2, 0), then (0, 2), then (10, 2). InverseTransformPoint undoes these steps in
    // reverse.
    return w.position + Rotate({local.x * s.x, local.y * s.y, local.z * s.z}, w.rotation);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const World& w = world();
    const Vector3 s = w.scale;
    Vector3 d = Rotate(point - w.position, -w.rotation);
    // An axis scaled to zero has no inverse; 0 keeps infinities and NaN from the division out of
    // the local values.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p); }

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " outside 0.." + std::to_string(childCount()));
    return *m_Children[index];
}

int Transform::GetSiblingIndex() const {
    if (!m_Parent) {
        if (!m_GameObject->scene()) return 0;
        const auto& roots = m_GameObject->scene()->roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), m_GameObject) - roots.begin());
    }
    const auto& s = m_Parent->m_Children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the upper bound is the last place: among three children, index
    // 5 becomes 2. Negative values go first.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Far above a real child count, so the clamp puts it at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    // The equality admits a trailing slash: for "a/" start reaches 2, the size, and the empty part
    // is skipped. An empty path returns this transform.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : current->m_Children)
                if (c->m_GameObject->name() == part) {
                    // The first child of that name is final; a later namesake is not tried if the
                    // rest of the path fails.
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            current = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return *t;
}

// A transform counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent && parent->IsChildOf(*this)) throw ArgumentError("cannot parent an object under its own child", "parent");
    Vector3 world = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();

    Scene* from = m_GameObject->scene();
    // A null parent keeps the current scene, so MoveTree below runs only when a parent in another
    // scene is given.
    Scene* to = parent ? parent->m_GameObject->scene() : from;
    if (m_Parent) {
        auto& s = m_Parent->m_Children;
        s.erase(std::find(s.begin(), s.end(), this));
    } else if (from) {
        from->RemoveRoot(m_GameObject);
    }
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    if (m_Watched && parent) parent->Watch();
    if (from != to && from && to) GameObject::MoveTree(*m_GameObject, *from, *to);
    if (!parent && to) to->AddRoot(m_GameObject);

    if (worldPositionStays) {
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // Divides out the new parent's scale: world scale 6 under a parent of scale 3 gives local
        // scale 2.
        m_LocalScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        m_LocalRotation = worldRot - (parent ? parent->rotation() : 0.0f);
        m_LocalPosition = parent ? parent->InverseTransformPoint(world) : world;
    }
    // Needed even when the local values stay, since the new parent changes the world values of the
    // whole subtree.
    Touch();
    m_GameObject->RefreshActive(parent ? parent->m_GameObject->activeInHierarchy() : (to && to->live()));
}

}  // namespace pellora
