#pragma once
// The kinds of tween: a value between a getter and a setter (every transform,
// colour, material and light tween is one), a path, and a sequence.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"
#include "engine/util/Math.h"

namespace engine {

inline float TweenLerp(float a, float b, float p) { return a + (b - a) * p; }
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float p) { return a + (b - a) * p; }
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float p) { return Vector3::LerpUnclamped(a, b, p); }
inline Color TweenLerp(const Color& a, const Color& b, float p) {
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}
// The short way round.
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float p) { return Quaternion::SlerpUnclamped(a, b, p); }

inline float TweenDistance(float a, float b) { return std::fabs(b - a); }
inline float TweenDistance(const Vector2& a, const Vector2& b) { return (b - a).magnitude(); }
inline float TweenDistance(const Vector3& a, const Vector3& b) { return (b - a).magnitude(); }
inline float TweenDistance(const Color& a, const Color& b) {
    return std::sqrt((b.r - a.r) * (b.r - a.r) + (b.g - a.g) * (b.g - a.g) + (b.b - a.b) * (b.b - a.b) +
                     (b.a - a.a) * (b.a - a.a));
}
// In degrees.
inline float TweenDistance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

template <class T> class ValueTween : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endValue{};
    // When set, gives the end value from the start value when the tween starts (look-at, one-axis moves).
    std::function<T(const T&)> endFromStart;

    const T& startValue() const { return start_; }

protected:
    void Startup() override {
        start_ = getter();
        if (endFromStart) endValue = endFromStart(start_);
    }
    void Apply(float p) override { setter(p >= 1.0f ? endValue : TweenLerp(start_, endValue, p)); }
    float Distance() const override { return TweenDistance(start_, endValue); }

private:
    T start_{};
};

// Through waypoints from where the target is when the tween starts, along a
// Catmull-Rom curve, at constant speed along the curve.
class PathTween : public TweenCore {
public:
    std::function<Vector3()> getter;
    std::function<void(const Vector3&)> setter;
    std::vector<Vector3> waypoints;
    int resolution = 10; // sub-steps per segment for measuring the curve

    // The point at a fraction of the curve's length (valid once started).
    Vector3 PointAt(float fraction) const;
    float length() const { return total_; }

protected:
    void Startup() override;
    void Apply(float p) override { setter(p >= 1.0f ? points_.back() : PointAt(p)); }
    float Distance() const override { return total_; }

private:
    Vector3 Evaluate(size_t segment, float u) const;
    std::vector<Vector3> points_;
    struct Sample {
        float length; // along the curve up to here
        size_t segment;
        float u;
    };
    std::vector<Sample> samples_;
    float total_ = 0.0f;
};

// Tweens and callbacks on one timeline. The sequence's own ease is not used;
// each tween keeps its own. Nested tweens take their start values when the
// timeline reaches them.
class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    // Places `tween` at `at` seconds of the timeline; false (and nothing done) when it cannot go in.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> callback);
    // Where the last appended item started.
    double lastStart = 0.0;

    void Kill() override;

protected:
    bool PlayTo(double local) override;

private:
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool done = false;
    };
    void Place(Item item);
    std::vector<Item> items_;
};

} // namespace engine
