#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kParallel = 1e-6f;

float Dot(const Vector3& a, const Vector3& b) { return Vector3::Dot(a, b); }

// Distance to a box, in box-local coordinates.
float SqrDistancePointBoxLocal(const Vector3& p, const Vector3& h) {
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(p[i]) - h[i];
        if (excess > 0.0f) d2 += excess * excess;
    }
    return d2;
}

bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = Dot(m, d);
    float cc = Dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Entry through the side of the finite cylinder around [a, b].
bool RayCylinderSide(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t) {
    Vector3 ab = b - a;
    float len = ab.magnitude();
    if (len <= 0.0f) return false;
    Vector3 u = ab / len;
    Vector3 oa = o - a;
    Vector3 op = oa - u * Dot(oa, u);
    Vector3 dp = d - u * Dot(d, u);
    float qa = Dot(dp, dp);
    if (qa <= kParallel) return false; // along the axis the caps are met first
    float qb = Dot(op, dp);
    float qc = Dot(op, op) - r * r;
    float disc = qb * qb - qa * qc;
    if (disc < 0.0f) return false;
    float hit = (-qb - std::sqrt(disc)) / qa;
    if (hit < 0.0f) return false;
    float y = Dot(oa + d * hit, u);
    if (y < 0.0f || y > len) return false;
    t = hit;
    return true;
}

// First entry into a capsule, the union of its cylinder and two end spheres.
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t) {
    bool any = false;
    float best = Mathf::Infinity, h;
    if (RayCylinderSide(o, d, a, b, r, h) && h < best) { best = h; any = true; }
    if (RaySphere(o, d, a, r, h) && h < best) { best = h; any = true; }
    if (RaySphere(o, d, b, r, h) && h < best) { best = h; any = true; }
    if (any) t = best;
    return any;
}

// Slab test in box-local coordinates.
bool RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h, float& t) {
    float tmin = 0.0f, tmax = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    t = tmin;
    return true;
}

// A sphere of radius r swept against a box: the ray against the box grown by r,
// which is three boxes grown along one axis each and a capsule on each edge.
bool RayRoundedBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h, float r, float& t) {
    bool any = false;
    float best = Mathf::Infinity, hit;
    for (int i = 0; i < 3; ++i) {
        Vector3 grown = h;
        grown[i] += r;
        if (RayBoxLocal(o, d, grown, hit) && hit < best) { best = hit; any = true; }
    }
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2)
            for (int sk = -1; sk <= 1; sk += 2) {
                Vector3 a, b;
                a[i] = -h[i];
                b[i] = h[i];
                a[j] = b[j] = sj * h[j];
                a[k] = b[k] = sk * h[k];
                if (RayCapsule(o, d, a, b, r, hit) && hit < best) { best = hit; any = true; }
            }
    }
    if (any) t = best;
    return any;
}

// Two rounds standing upright, or nearly (units, range columns), or one upright and one lying
// level (a unit and a view zone): their distance splits into a horizontal part and a vertical
// one, give or take how far each segment leans off the upright or level one. Answered here only
// when clearly apart or clearly overlapping, with a margin of that lean and well above the
// rounding of the exact tests; near touching (0) those decide.
int SimpleRoundsClearly(const ColliderShape& a, const RoundProxy& pa, const ColliderShape& b, const RoundProxy& pb,
                        float r) {
    if (!pa.upright && !pb.upright) return 0;
    float scale = 1.0f + pa.half + pb.half + pa.reachLength + pb.reachLength;
    // x, y, z in turn, written out: the indexed loop was not unrolled
    scale += std::max(std::fabs(a.center.x), std::fabs(b.center.x));
    scale += std::max(std::fabs(a.center.y), std::fabs(b.center.y));
    scale += std::max(std::fabs(a.center.z), std::fabs(b.center.z));
    const float delta = 1e-5f * scale + pa.lean + pb.lean; // some hundred times the rounding of a coordinate
    if (delta > 0.25f * r) return 0; // leaning far: the segment test decides
    float d2;
    if (pa.upright && pb.upright) {
        const float dx = a.center.x - b.center.x, dz = a.center.z - b.center.z;
        const float gap = std::max(0.0f, std::max(a.center.y - pa.half, b.center.y - pb.half) -
                                             std::min(a.center.y + pa.half, b.center.y + pb.half));
        d2 = dx * dx + dz * dz + gap * gap;
    } else {
        const ColliderShape& up = pa.upright ? a : b;
        const ColliderShape& level = pa.upright ? b : a;
        const RoundProxy& pu = pa.upright ? pa : pb;
        const RoundProxy& pl = pa.upright ? pb : pa;
        // The level segment against the upright one's foot point, in the plane; heights apart.
        const Vector3 foot(up.center.x, level.center.y, up.center.z);
        const Vector3 near = ClosestPointOnSegment(level.center - pl.reach, level.center + pl.reach, foot);
        const float dx = near.x - foot.x, dz = near.z - foot.z;
        const float gap = std::max(0.0f, std::fabs(level.center.y - up.center.y) - pu.half);
        d2 = dx * dx + dz * dz + gap * gap;
    }
    const float margin = 4.0f * (r * delta + delta * delta);
    if (d2 < r * r - margin) return 1;
    if (d2 > r * r + margin) return -1;
    return 0;
}

} // namespace

RoundProxy ProxyOf(const ColliderShape& s) {
    if (s.kind != ColliderShape::Kind::Capsule) return RoundProxy{true, Vector3(), 0.0f, 0.0f, 0.0f};
    const Vector3& ax = s.axes[0];
    const float h = s.halfSegment;
    if (std::fabs(ax.x) + std::fabs(ax.z) <= std::fabs(ax.y))
        return RoundProxy{true, Vector3(), h * std::fabs(ax.y), h * (std::fabs(ax.x) + std::fabs(ax.z)), 0.0f};
    const Vector3 reach(ax.x * h, 0.0f, ax.z * h);
    return RoundProxy{false, reach, 0.0f, h * std::fabs(ax.y), reach.magnitude()};
}

float SqrDistanceSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= 0.0f && e <= 0.0f) return r.sqrMagnitude();
    if (a <= 0.0f) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= 0.0f) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kParallel * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

float SqrDistanceSegmentBox(const Vector3& p, const Vector3& q, const ColliderShape& box) {
    // Along the segment the squared distance is a quadratic between the points where the
    // segment crosses a face plane: minimise each piece exactly.
    const Vector3 a = box.ToBoxLocal(p);
    const Vector3 d = box.ToBoxLocal(q) - a;
    const Vector3& h = box.halfSize;
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    cuts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float side : {-h[i], h[i]}) {
            float t = (side - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i) // at most eight: insertion sort
        for (int k = i; k > 0 && cuts[k] < cuts[k - 1]; --k) std::swap(cuts[k], cuts[k - 1]);
    float best = SqrDistancePointBoxLocal(a, h);
    for (int c = 0; c + 1 < n; ++c) {
        float t0 = cuts[c], t1 = cuts[c + 1];
        if (t1 <= t0) continue;
        float tm = 0.5f * (t0 + t1);
        // Coefficients of A t^2 + B t on this piece (the constant does not move the minimum).
        float qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float x = a[i] + d[i] * tm;
            float off;
            if (x > h[i]) off = a[i] - h[i];
            else if (x < -h[i]) off = a[i] + h[i];
            else continue;
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * off;
        }
        float t = qa > 0.0f ? Mathf::Clamp(-qb / (2.0f * qa), t0, t1) : t1;
        best = std::min(best, SqrDistancePointBoxLocal(a + d * t, h));
        best = std::min(best, SqrDistancePointBoxLocal(a + d * t1, h));
    }
    return best;
}

bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(a.axes[i], b.axes[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
    const Vector3& ea = a.halfSize;
    const Vector3& eb = b.halfSize;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    return ShapesOverlap(a, ProxyOf(a), b, ProxyOf(b));
}

namespace {
// The exact tests, out of line: the clear-cut answer above is the common one, and stays
// cheap to call without them.
[[gnu::noinline]] bool BoxPairOverlap(const ColliderShape& a, const ColliderShape& b) {
    if (a.isBox() && b.isBox()) return BoxesOverlap(a, b);
    const ColliderShape& box = a.isBox() ? a : b;
    const ColliderShape& round = a.isBox() ? b : a;
    return SqrDistanceSegmentBox(round.SegmentStart(), round.SegmentEnd(), box) <= round.radius * round.radius;
}

[[gnu::noinline]] bool RoundsOverlapExactly(const ColliderShape& a, const ColliderShape& b, float r) {
    const bool sphereA = a.kind == ColliderShape::Kind::Sphere, sphereB = b.kind == ColliderShape::Kind::Sphere;
    if (sphereA || sphereB) {
        const ColliderShape& s = sphereA ? a : b;
        const ColliderShape& c = sphereA ? b : a;
        return (ClosestPointOnSegment(c.SegmentStart(), c.SegmentEnd(), s.center) - s.center).sqrMagnitude() <= r * r;
    }
    return SqrDistanceSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd()) <= r * r;
}
} // namespace

bool ShapesOverlap(const ColliderShape& a, const RoundProxy& pa, const ColliderShape& b, const RoundProxy& pb) {
    if (a.isBox() || b.isBox()) return BoxPairOverlap(a, b);
    const float r = a.radius + b.radius;
    if (a.kind == ColliderShape::Kind::Sphere && b.kind == ColliderShape::Kind::Sphere)
        return (a.center - b.center).sqrMagnitude() <= r * r;
    if (int clear = SimpleRoundsClearly(a, pa, b, pb, r)) return clear > 0;
    return RoundsOverlapExactly(a, b, r);
}

float SureDepth(const ColliderShape& a, const ColliderShape& b) {
    if (a.isBox() || b.isBox()) return 0.0f;
    const float r = a.radius + b.radius;
    const float d2 = SqrDistanceSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd());
    float scale = 1.0f + r + a.halfSegment + b.halfSegment;
    scale += std::max(std::fabs(a.center.x), std::fabs(b.center.x));
    scale += std::max(std::fabs(a.center.y), std::fabs(b.center.y));
    scale += std::max(std::fabs(a.center.z), std::fabs(b.center.z));
    // Rounding is some 1e-7 of the coordinates; a nearly parallel pair of segments may be
    // measured apart by up to a thousandth of their length.
    const float margin = 1e-4f * scale + 4e-3f * (a.halfSegment + b.halfSegment);
    const float depth = r - std::sqrt(d2) - margin;
    return depth > 0.0f ? depth : 0.0f;
}

bool CastShape(const ColliderShape& shape, const Vector3& origin, const Vector3& direction, float castRadius,
               float maxDistance, float& distance) {
    castRadius = std::max(castRadius, 0.0f);
    if (shape.SqrDistance(origin) <= castRadius * castRadius) return false;
    float t = 0.0f;
    bool hit = false;
    switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
        hit = RaySphere(origin, direction, shape.center, shape.radius + castRadius, t);
        break;
    case ColliderShape::Kind::Capsule:
        hit = RayCapsule(origin, direction, shape.SegmentStart(), shape.SegmentEnd(), shape.radius + castRadius, t);
        break;
    case ColliderShape::Kind::Box: {
        Vector3 o = shape.ToBoxLocal(origin);
        Vector3 d = shape.ToBoxLocal(origin + direction) - o;
        hit = castRadius > 0.0f ? RayRoundedBoxLocal(o, d, shape.halfSize, castRadius, t)
                                : RayBoxLocal(o, d, shape.halfSize, t);
        break;
    }
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    return true;
}

} // namespace engine
