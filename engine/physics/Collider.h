#pragma once
// Collider: the base of the physics shapes. Its world shape follows the
// hierarchy's position, rotation and scale; its layer is its object's. While
// enabled and active it takes part in the physics step (trigger contacts) and
// in the queries of Physics.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports the colliders it overlaps instead of blocking them.
    bool isTrigger = false;

    int layer() const;
    GameObject* attachedObject() const { return gameObject(); }
    // The world-aligned box around the world shape now.
    Bounds bounds() const { return WorldShape().bounds(); }
    // The point of the collider nearest to `position`; `position` itself when inside.
    Vector3 ClosestPoint(const Vector3& position) const { return WorldShape().ClosestPoint(position); }
    // The shape in world space under the hierarchy's current transforms.
    virtual ColliderShape WorldShape() const = 0;

    // The collider's own fields its world shape is made from: while these, bit for bit, and
    // the transforms up the hierarchy stay the same, so does the world shape.
    struct ShapeFields {
        Vector3 center, size;
        float radius = 0.0f, height = 0.0f;
        int axis = 0;
    };
    virtual ShapeFields shapeFields() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) { v("isTrigger", isTrigger); }

protected:
    struct Pose {
        Vector3 center;      // the local centre in world space
        Quaternion rotation; // world rotation
        Vector3 scale;       // product of the scales up the hierarchy
    };
    // One walk up the hierarchy for all three.
    Pose WorldPose(const Vector3& localCenter) const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    // Non-zero while registered; a fresh number at every registration, so that
    // news about an earlier registration can be told apart.
    uint64_t registration_ = 0;
};

} // namespace engine
