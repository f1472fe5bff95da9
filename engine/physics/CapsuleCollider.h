#pragma once
// A capsule along one local axis: `height` is its whole length, caps included
// (a height below twice the radius gives a sphere). Under scale the height follows
// the scale of its axis and the radius the larger of the other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    // 0, 1 or 2 for the local x, y or z axis; any other value counts as y.
    int axis = Y;

    ColliderShape WorldShape() const override;
    ShapeFields shapeFields() const override { return {center, Vector3(), radius, height, axis}; }

    template <class V> void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("radius", radius);
        v("height", height);
        v("axis", axis);
    }
};

} // namespace engine
