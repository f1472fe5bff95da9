#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are
// derived from the local ones through the parents.
#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or by a path "a/b/c" below this one.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; Changed(); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; Changed(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; Changed(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); Changed(); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the hierarchy (rotations ignored, as for a non-skewed tree).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { SetPosition(p); SetRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulers, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    template <class V> void Fields(V& v) {
        v("localPosition", localPosition_);
        v("localRotation", localRotation_);
        v("localScale", localScale_);
        Changed(); // the visitor may have written them
    }

    // Grows at every change of this transform's local values or parent. One counter serves
    // every transform, so a change always gives a stamp above all the stamps before it.
    uint64_t changeStamp() const { return changeStamp_; }
    // The largest change stamp from here up to the root: the same exactly as long as neither
    // this transform nor any above it changed.
    uint64_t chainStamp() const {
        uint64_t s = changeStamp_;
        for (const Transform* t = parent_; t; t = t->parent_) s = t->changeStamp_ > s ? t->changeStamp_ : s;
        return s;
    }

private:
    friend class World;
    friend class GameObject;
    void DetachFromParent();
    void Changed() { changeStamp_ = ++lastStamp_; }
    static inline uint64_t lastStamp_ = 0;
    uint64_t changeStamp_ = ++lastStamp_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

} // namespace engine
