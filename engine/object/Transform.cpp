/*
 * Stores each pose relative to a parent and answers world queries by walking up the parent chain
 * on every call, with no derived value cached. World setters go the other way: they convert
 * through the parent, store local values and then advance the change stamp. Parent pointers and
 * sibling lists must stay in step, and for an object without a parent the sibling list is the root
 * list kept by the World.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }

// Leaves the object in no sibling list at all; the caller must put it under a new parent or among
// the roots, or be destroying it.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
    Changed();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return; // would make a cycle
    // The world pose has to be read before Reparent, because these getters go through parent_,
    // which Reparent replaces.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    World::Of(*gameObject()).Reparent(*gameObject(), newParent ? newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // The local scale is the old world scale divided by the new parent's: 2 under a parent of
        // 4 gives 0.5. A zero parent scale has no inverse, so the world value is stored unchanged.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    Changed();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Each pass of the loop goes down one level: "a/b" looks for a among the direct children, then for
// b among the children of a. The first match in sibling order wins, objects awaiting destruction
// are passed over, and a missing part ends the search with null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (!c->gameObject()->IsPendingDestroy() && c->gameObject()->name == part) { next = c; break; }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : World::Of(*gameObject()).RootsOf(*gameObject());
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts positions after this transform has been taken out: moving A to 1 in [A, B, C]
// gives [B, A, C]. Out-of-range values are clamped to the first or last place. No stamp changes,
// since sibling order does not affect a pose.
void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : World::Of(*gameObject()).RootsOf(*gameObject());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// The huge index relies on the clamp in SetSiblingIndex to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the local one is the parent's inverse times q.
    // Normalizing keeps rounding errors from building up over repeated sets.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
    Changed();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scale, then rotation, then offset, repeated for each ancestor. Unrotated, with scale 2 and
// position 5, local 3 becomes 11. InverseTransformPoint must undo exactly this order.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Ancestors are undone first, from the root down, then this level's offset, rotation and scale: 11
// becomes (11 - 5) / 2 = 3. An axis scaled to zero yields 0 instead of dividing by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

// Subtracting the transformed origin cancels all positions, leaving the effect of rotation and
// scale.
Vector3 Transform::TransformVector(const Vector3& local) const {
    return TransformPoint(local) - TransformPoint(Vector3::zero());
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes; the two branches differ in that order.
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeToSelf) {
        localRotation_ = (localRotation_ * r).normalized();
        Changed();
    } else {
        SetRotation((r * rotation()).normalized());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned, then the orientation by the same amount. A half turn
    // about the y axis through the origin moves (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation((q * rotation()).normalized());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as
    // it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

} // namespace engine
