/*
 * Supplies scalar helpers and small value types for the arithmetic of positions, rotations,
 * colours and boxes. The pieces stack: the angle functions in Mathf reduce to Repeat through
 * DeltaAngle, vector interpolation clamps its factor with Mathf::Clamp01, and Bounds stores two
 * Vector3 values. Nothing here holds shared state, so calls need no set order. Equality on the
 * vector, rotation and colour types allows a tolerance, so it isn't transitive and doesn't suit
 * hashing or ordered keys.
 */
#pragma once
// Vectors, rotations, colours and bounds with the engine conventions the game
// relies on: y up, z forward, angles in degrees, Euler order z, x, y.
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = INFINITY;
// The smallest positive single-precision value, a subnormal. Added to an ordinary number it
// vanishes in rounding, so it works as a floor near zero, not as a general tolerance.
inline constexpr float Epsilon = 1.401298e-45f;

// The lower bound is tested first, so lo wins when v lies below it even if lo exceeds hi. A NaN
// fails both tests and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. The range may run downwards: a = 10, b = 0, v =
// 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // The last step lands exactly on target instead of overshooting: from 2 towards 10 by 3 gives
    // 5, 8, then 10. A negative maxDelta fails this test and moves away from target.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
}
inline bool Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, about 0.001 at 1000. The Epsilon term keeps
    // it above zero, because the strict comparison would otherwise call 0 and 0 different.
    float m = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * m, Epsilon * 8.0f);
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // Repeat brings the raw difference into one turn, then the upper half folds to negative: 350
    // to 10 gives -340, then 20; 10 to 350 gives 340, then -20. Exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float cur, float target, float maxDelta) {
    float d = DeltaAngle(cur, target);
    // Within reach, target is returned as given. Otherwise the move heads for cur + d, the
    // equivalent of target nearest to cur, so it takes the short way and may leave [0, 360): 350
    // towards 10 by 20 gives 370.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(cur, cur + d, maxDelta);
}
// Rounds by the current floating-point mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
// Here and in the two functions below, the rounded value must fit in an int.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// std::floor comes before the cast because a cast alone truncates towards zero: -1.5 must give -2,
// not -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
} // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Equal when the difference is shorter than 1e-5 (squared length below 1e-10).
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }
    static Vector2 zero() { return {0, 0}; }
    static Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Index 0 is x, 1 is y and any other value, negative ones included, selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Equal when the difference is shorter than 1e-5 (squared length below 1e-10).
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector shorter than 1e-5 normalises to zero.
    Vector3 normalized() const {
        // The length test avoids dividing by almost nothing, and a NaN length fails it too.
        // Callers can therefore receive a zero vector and must not assume length 1.
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    void Normalize() { *this = normalized(); }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order sets the sign: right x
    // up gives forward, (0, 0, 1), and up x right gives back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 Min(const Vector3& a, const Vector3& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }
std::ostream& operator<<(std::ostream& out, const Vector3& v);

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by z, then x, then y degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Negating the vector part inverts a unit quaternion only; nothing divides by the squared
    // length, so q must be normalised.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // For unit quaternions this is the cosine of half the angle between the rotations, up to sign.
    // The 0.999999 limit in the equality operator therefore treats rotations within about 0.16
    // degrees as the same.
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    // Hamilton product, which doesn't commute: as a rotation, o acts first and then this one.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const;
    // Same rotation (q and -q included), within float noise.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    // "#rrggbb" or "#rrggbbaa" (the '#' is optional); false on anything else.
    static bool TryParseHex(const std::string& text, Color& out);
    // "rrggbb" in lower case, as colour tags carry it.
    std::string ToHex() const;
    // Alpha is scaled along with the colour and nothing is clamped, so half of opaque white is a
    // half transparent grey.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const {
        return std::fabs(r - o.r) < 1e-4f && std::fabs(g - o.g) < 1e-4f && std::fabs(b - o.b) < 1e-4f && std::fabs(a - o.a) < 1e-4f;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

// Axis-aligned box by centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // extents must be set first because center is derived from it. Corners (0, 0, 0) and (4, 2, 2)
    // give extents (2, 1, 1) and center (2, 1, 1); mn above mx would make extents negative.
    void SetMinMax(const Vector3& mn, const Vector3& mx) { extents = (mx - mn) * 0.5f; center = mn + extents; }
    bool Contains(const Vector3& p) const;
    Vector3 ClosestPoint(const Vector3& p) const;
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    // amount is the growth of the whole size, so each face moves out by half of it: Expand(1)
    // turns a size of 2 into 3.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    bool Intersects(const Bounds& b) const;
};

} // namespace engine
