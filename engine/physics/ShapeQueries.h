#pragma once
// Exact tests between world shapes: overlap of any two, and casts of a ray or a
// sphere against one. Touching counts as overlapping.
#include "engine/physics/ColliderShape.h"

namespace engine {

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

// A ray (castRadius 0) or a sphere of castRadius moving from `origin` along the unit
// vector `direction`; on a hit within maxDistance, `distance` is how far it moved.
// A cast that starts inside or touching the shape does not hit it.
bool CastShape(const ColliderShape& shape, const Vector3& origin, const Vector3& direction, float castRadius,
               float maxDistance, float& distance);

float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
// Squared distance between segment [p, q] and an oriented box.
float SqrDistanceSegmentBox(const Vector3& p, const Vector3& q, const ColliderShape& box);
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b);

} // namespace engine
