/*
 * Implements the longer vector, rotation, colour and box operations. Rotations are built as unit
 * quaternions, mostly from an axis and angle or from a set of basis vectors, and results are
 * renormalised where rounding or blending would change their length. Degenerate input, such as a
 * zero axis, gets a fixed result instead of a division by zero. Angles are in degrees at the
 * interface and in radians inside.
 */
#include "engine/util/Math.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace engine {

// Never overshoots: from 0 towards 10 on x, a step of 3 gives 3 and a step of 12 gives 10. A
// negative step moves away from the target, so it must skip the distance test, where its square
// would look like a reach.
Vector3 Vector3::MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return cur + d / std::sqrt(sq) * maxDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// n need not be a unit vector, since the division by its squared length cancels its scale: (2, 3,
// 0) on (2, 0, 0) gives (2, 0, 0). A near-zero n gives zero, which makes ProjectOnPlane return v
// unchanged.
Vector3 Vector3::Project(const Vector3& v, const Vector3& n) {
    float sq = Dot(n, n);
    if (sq < 1e-15f) return zero();
    return n * (Dot(v, n) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

// The cross product's side relative to the axis gives the sign; parallel and opposite vectors have
// no side and stay positive.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = Dot(axis, Cross(from, to));
    return s < 0.0f ? -a : a;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

// Half the angle is stored, because rotating a vector applies the quaternion on both sides: 90
// degrees about y is (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// The rightmost factor acts first: z, then x, then y. eulerAngles undoes exactly this order.
Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

// Holds for unit quaternions only; another length would distort the result.
Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {
// Expects perpendicular unit vectors. Each branch takes the root for a component that is large
// enough, so that s, four times that component, is never near zero as a divisor. A half turn about
// y has trace -1 and reaches the third branch with s = 4, giving y = 1.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
} // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking along `up`: any right vector will do; pick one that keeps x stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.999f ? Vector3::up() : Vector3::forward(), f);
        if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
    }
    r.Normalize();
    // The given up is only a hint; the true one is rebuilt perpendicular to f and r.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

// The cross product and 1 + d are proportional to the half-angle quaternion, so normalising is
// enough. From x to y gives (0, 0, 1, 1) before normalising, a quarter turn about z.
Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    // Opposite vectors have no usable cross product, so any perpendicular axis serves; up replaces
    // right when a lies along x.
    if (d <= -1.0f + 1e-7f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (d < 0.0f) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Near-equal rotations make the sine below almost zero, so they are blended linearly.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
}

// The absolute value treats q and -q as equal. Rotations closer than about 0.16 degrees count as
// 0, which makes RotateTowards snap to its target.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit turns away from the
    // target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for the y * x * z decomposition.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float ex, ey, ez;
    float s = Mathf::Clamp(-m12, -1.0f, 1.0f);
    ex = std::asin(s);
    if (std::fabs(s) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x at about 90 or -90 degrees, y and z turn about the same axis, so z is set to 0
        // and y carries the whole turn.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to 360 itself, which must become 0 to stay
        // in range.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Takes six or eight digits after an optional '#', and leaves out untouched on failure. Six digits
// mean full alpha: "#ff8000" gives (1, 0.502, 0, 1).
bool Color::TryParseHex(const std::string& textIn, Color& out) {
    std::string text = textIn;
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = text[i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Alpha is not written, so it does not survive a round trip. The clamp keeps each channel to two
// digits, which the buffer relies on: six digits and the terminator.
std::string Color::ToHex() const {
    auto byte = [](float f) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(r), byte(g), byte(b));
    return buf;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// A point inside the box comes back unchanged.
Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
}

void Bounds::Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
void Bounds::Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
}

// Boxes overlap only if their ranges meet on all three axes; touching faces count.
bool Bounds::Intersects(const Bounds& b) const {
    Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

} // namespace engine
