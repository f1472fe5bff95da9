#pragma once
// A sphere; under a non-uniform scale its radius follows the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    ColliderShape WorldShape() const override;
    ShapeFields shapeFields() const override { return {center, Vector3(), radius, 0.0f, 0}; }

    template <class V> void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("radius", radius);
    }
};

} // namespace engine
