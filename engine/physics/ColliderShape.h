#pragma once
// A collider's shape in world space, as the physics step and the queries test it.
// Spheres and capsules are both a segment swept by a radius (a sphere's segment
// has length 0); boxes are oriented.
#include "engine/util/Math.h"

namespace engine {

struct ColliderShape {
    enum class Kind : unsigned char { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    Vector3 center;
    // Box: the three world axes (unit length). Capsule: axes[0] is the segment's direction.
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Box: half the size along each of `axes`.
    Vector3 halfSize;
    // Sphere and capsule.
    float radius = 0.0f;
    // Capsule: half the length of the segment between the two cap centres.
    float halfSegment = 0.0f;

    static ColliderShape Sphere(const Vector3& center, float radius);
    static ColliderShape Capsule(const Vector3& center, const Vector3& unitAxis, float halfSegment, float radius);
    static ColliderShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfSize);

    bool isBox() const { return kind == Kind::Box; }
    // Ends of the swept segment (equal for a sphere).
    Vector3 SegmentStart() const { return center - axes[0] * halfSegment; }
    Vector3 SegmentEnd() const { return center + axes[0] * halfSegment; }

    // The world-aligned box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to p; p itself when p is inside.
    Vector3 ClosestPoint(const Vector3& p) const;
    // Squared distance from p to the shape (0 inside).
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    // Outward normal at a point on (or near) the surface.
    Vector3 SurfaceNormal(const Vector3& p) const;
    // Radius of a sphere about `center` that holds the whole shape.
    float boundingRadius() const;
    // Box-local coordinates of a world point.
    Vector3 ToBoxLocal(const Vector3& p) const;
};

// q * v, inlined: shapes are rebuilt for every collider at every step.
inline Vector3 RotateVector(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Closest point of segment [a, b] to p; inlined, as the physics step's pair tests use it.
inline Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 <= 0.0f) return a;
    const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

} // namespace engine
