#pragma once
// Exact tests between world shapes: overlap of any two, and casts of a ray or a
// sphere against one. Touching counts as overlapping.
#include "engine/physics/ColliderShape.h"

namespace engine {

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

// How a sphere or capsule stands: upright (a sphere too) or lying level, and how far its
// segment leans off that. The physics step works it out once per collider and step.
struct RoundProxy {
    bool upright;      // else level
    Vector3 reach;     // level: from the centre to one end, in the horizontal plane
    float half;        // upright: half the height of the segment
    float lean;        // how far the segment's ends are off the proxy's
    float reachLength; // the length of reach
};
RoundProxy ProxyOf(const ColliderShape& s);
// As above, with the two shapes' proxies at hand; the same answer.
bool ShapesOverlap(const ColliderShape& a, const RoundProxy& pa, const ColliderShape& b, const RoundProxy& pb);

// How far two spheres or capsules overlap, less a margin above the rounding (and the near
// parallel shortcut) of ShapesOverlap: while the two together move less than this, they
// still overlap for ShapesOverlap. 0 or less when they barely touch, are apart or one is a box.
float SureDepth(const ColliderShape& a, const ColliderShape& b);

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
