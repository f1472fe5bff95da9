#pragma once
// A box, turned with its object and sized by the hierarchy's scale.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    ColliderShape WorldShape() const override;
    ShapeFields shapeFields() const override { return {center, size, 0.0f, 0.0f, 0}; }

    template <class V> void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("size", size);
    }
};

} // namespace engine
