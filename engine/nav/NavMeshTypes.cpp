/*
 * Measures a path along its corners and resets it to empty.
 */
#include "engine/nav/NavMeshTypes.h"

namespace engine {

float NavMeshPath::Length() const {
    float sum = 0.0f;
    // Fewer than two corners give 0.
    for (size_t i = 1; i < corners_.size(); ++i) sum += Vector3::Distance(corners_[i - 1], corners_[i]);
    return sum;
}

void NavMeshPath::ClearCorners() {
    corners_.clear();
    polygons_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
}

} // namespace engine
