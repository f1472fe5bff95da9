/*
 * Builds world-space spheres, capsules and boxes and answers geometric questions about them. The
 * factories clean up their sizes, so the queries can rely on non-negative radii and half sizes.
 * Box queries work in the box's own axes through ToBoxLocal, while spheres and capsules reduce to
 * the nearest point on a centre or segment plus a radius.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape ColliderShape::Sphere(const Vector3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::max(radius, 0.0f);
    return s;
}

// unitAxis must already have length 1: it is stored as given, and the segment ends are found by
// multiplying it by halfSegment.
ColliderShape ColliderShape::Capsule(const Vector3& center, const Vector3& unitAxis, float halfSegment,
                                     float radius) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.axes[0] = unitAxis;
    s.halfSegment = std::max(halfSegment, 0.0f);
    s.radius = std::max(radius, 0.0f);
    return s;
}

ColliderShape ColliderShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfSize) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes[0] = RotateVector(rotation, Vector3::right());
    s.axes[1] = RotateVector(rotation, Vector3::up());
    s.axes[2] = RotateVector(rotation, Vector3::forward());
    // A mirroring scale makes a half size negative; the box is symmetric about its centre, so the
    // absolute value describes the same box, and the range tests in ClosestPoint need it.
    s.halfSize = {std::fabs(halfSize.x), std::fabs(halfSize.y), std::fabs(halfSize.z)};
    return s;
}

Bounds ColliderShape::bounds() const {
    Bounds b;
    if (kind == Kind::Box) {
        b.center = center;
        for (int j = 0; j < 3; ++j) {
            float e = 0.0f;
            // Each box axis adds its reach along world axis j. A box with half sizes of 1 turned
            // 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
            for (int i = 0; i < 3; ++i) e += std::fabs(axes[i][j]) * halfSize[i];
            b.extents[j] = e;
        }
        return b;
    }
    Vector3 r(radius, radius, radius);
    b.SetMinMax(Vector3::Min(SegmentStart(), SegmentEnd()) - r, Vector3::Max(SegmentStart(), SegmentEnd()) + r);
    return b;
}

float ColliderShape::boundingRadius() const {
    // A box reaches farthest at its corners, a capsule at the tips of its caps; a sphere's
    // halfSegment stays 0, leaving its radius.
    return kind == Kind::Box ? halfSize.magnitude() : halfSegment + radius;
}

Vector3 ColliderShape::ToBoxLocal(const Vector3& p) const {
    Vector3 d = p - center;
    // The dot products undo the rotation without an inverse, which holds because the axes are
    // perpendicular and of unit length.
    return {Vector3::Dot(d, axes[0]), Vector3::Dot(d, axes[1]), Vector3::Dot(d, axes[2])};
}

Vector3 ColliderShape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::Box) {
        Vector3 local = ToBoxLocal(p);
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(local[i]) > halfSize[i]) {
                inside = false;
                local[i] = Mathf::Clamp(local[i], -halfSize[i], halfSize[i]);
            }
        }
        // Returning p itself rather than rebuilding it from local coordinates avoids rounding, so
        // SqrDistance gives exactly 0 inside.
        if (inside) return p;
        return center + axes[0] * local.x + axes[1] * local.y + axes[2] * local.z;
    }
    Vector3 q = kind == Kind::Sphere ? center : ClosestPointOnSegment(SegmentStart(), SegmentEnd(), p);
    Vector3 d = p - q;
    float d2 = d.sqrMagnitude();
    // This also catches d2 == 0, even with a zero radius, so the division below never sees zero.
    if (d2 <= radius * radius) return p;
    return q + d * (radius / std::sqrt(d2));
}

Vector3 ColliderShape::SurfaceNormal(const Vector3& p) const {
    if (kind == Kind::Box) {
        Vector3 local = ToBoxLocal(p);
        int best = 0;
        float bestGap = Mathf::Infinity;
        for (int i = 0; i < 3; ++i) {
            // The face whose plane is nearest gives the normal, whether p lies just inside or just
            // outside. With half sizes (1, 2, 3) and local (-0.9, 0, 0) the gaps are 0.1, 2 and 3,
            // so the result is -axes[0]. On a tie, as at an edge, the lower axis wins.
            float gap = std::fabs(std::fabs(local[i]) - halfSize[i]);
            if (gap < bestGap) { bestGap = gap; best = i; }
        }
        return axes[best] * (local[best] < 0.0f ? -1.0f : 1.0f);
    }
    Vector3 q = kind == Kind::Sphere ? center : ClosestPointOnSegment(SegmentStart(), SegmentEnd(), p);
    Vector3 n = (p - q).normalized();
    // A point on the centre or segment has no outward direction, so up stands in and callers still
    // get a unit vector.
    return n == Vector3::zero() ? Vector3::up() : n;
}

} // namespace engine
