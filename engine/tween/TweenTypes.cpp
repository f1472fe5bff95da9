/*
 * Implements tweens along a curved path and the timeline behind sequences. PathTween measures its
 * curve once at startup into a table of running lengths, which PointAt searches so that equal
 * fractions cover roughly equal distances. SequenceCore keeps its items sorted by start time and
 * passes its own time on to them through Goto.
 */
#include "engine/tween/TweenTypes.h"

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {

// --- path ------------------------------------------------------------------

void PathTween::Startup() {
    points_.clear();
    // The path starts wherever the target is when the tween starts. Waypoints equal to the point
    // before them are skipped, so no segment has zero length between its ends.
    points_.push_back(getter());
    for (const Vector3& p : waypoints)
        if (p != points_.back()) points_.push_back(p);
    samples_.clear();
    total_ = 0.0f;
    if (points_.size() < 2) {
        samples_.push_back({0.0f, 0, 0.0f});
        return;
    }
    const int steps = std::max(1, resolution);
    Vector3 prev = points_[0];
    // Three points with a resolution of 10 give 1 + 2 x 10 = 21 samples.
    samples_.push_back({0.0f, 0, 0.0f});
    for (size_t s = 0; s + 1 < points_.size(); ++s) {
        for (int i = 1; i <= steps; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(steps);
            Vector3 p = Evaluate(s, u);
            total_ += (p - prev).magnitude();
            samples_.push_back({total_, s, u});
            prev = p;
        }
    }
}

Vector3 PathTween::Evaluate(size_t segment, float u) const {
    // The curve passes through every point; the ends repeat their point as the outer control.
    const size_t n = points_.size();
    const Vector3& p0 = points_[segment == 0 ? 0 : segment - 1];
    const Vector3& p1 = points_[segment];
    const Vector3& p2 = points_[std::min(segment + 1, n - 1)];
    const Vector3& p3 = points_[std::min(segment + 2, n - 1)];
    float u2 = u * u, u3 = u2 * u;
    // A Catmull-Rom spline: u = 0 gives p1 and u = 1 gives p2, so neighbouring segments meet.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 PathTween::PointAt(float fraction) const {
    if (points_.empty()) return Vector3::zero();
    if (points_.size() < 2 || total_ <= 0.0f) return points_.back();
    // The clamp holds an overshooting ease at the ends of the path.
    float target = Mathf::Clamp01(fraction) * total_;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), target,
                               [](const Sample& s, float len) { return s.length < len; });
    if (it == samples_.begin()) return points_.front();
    if (it == samples_.end()) return points_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.length - a.length;
    // With samples at lengths 4 and 6, a target of 5 gives k = 0.5, halfway between their u
    // values.
    float k = span > 0.0f ? (target - a.length) / span : 0.0f;
    // Within one sub-step, interpolate the curve parameter (the start of a segment is u 0 of it).
    float ua = a.segment == b.segment ? a.u : 0.0f;
    return Evaluate(b.segment, ua + (b.u - ua) * k);
}

// --- sequence --------------------------------------------------------------

void SequenceCore::Place(Item item) {
    // upper_bound puts an item after those with the same start, so equal times run in the order
    // they were added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double at, const Item& i) { return at < i.at; });
    items_.insert(pos, std::move(item));
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this) return false;
    // The elapsed check also refuses a tween that is still Waiting but has begun counting down its
    // delay.
    if (tween->inSequence || tween->state() != TweenState::Waiting || tween->elapsed() > 0.0) {
        Log::Error("a tween that is already running or in a sequence cannot be added to a sequence");
        return false;
    }
    // Its length is known only once it starts, too late to place the sequence's end.
    if (tween->speedBased) {
        Log::Error("a speed-based tween cannot be added to a sequence");
        return false;
    }
    if (tween->loops < 0) {
        Log::Error("an endless loop cannot be added to a sequence");
        return false;
    }
    tween->inSequence = true;
    // At 1 with a delay of 0.5 and three loops of 2 s, the end is 7.5. A loop count of 0 plays
    // once, hence the max.
    double end = at + tween->delay + static_cast<double>(tween->duration) * std::max(tween->loops, 1);
    if (end > duration) duration = static_cast<float>(end);
    Place(Item{at, tween, nullptr});
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (at > duration) duration = static_cast<float>(at);
    Place(Item{at, nullptr, std::move(callback)});
}

void SequenceCore::Kill() {
    TweenCore::Kill();
    // The tween system no longer steps the children, so they are ended here and their handles read
    // as not active.
    for (Item& i : items_)
        if (i.tween) i.tween->Kill();
}

bool SequenceCore::PlayTo(double local) {
    constexpr double eps = 1e-6;
    for (size_t k = 0; k < items_.size(); ++k) {
        Item& item = items_[k];
        // Items are sorted by start, so nothing after this one is due either.
        if (local + eps < item.at) break;
        if (item.tween) {
            // A child that has ended ignores this call, and Goto never moves one backwards, so
            // repeating it each step is harmless.
            item.tween->Goto(local - item.at);
        } else if (!item.done) {
            item.done = true;
            if (!Call(item.callback)) return false;
        }
        // A child's callback may have killed the sequence; returning false keeps it from
        // completing.
        if (!active()) return false;
    }
    return local + eps >= Length();
}

} // namespace engine
