#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/util/Log.h"

namespace engine {

namespace {
// Frame deltas are floats summed in doubles; this keeps "1 s in 60 frames of 1/60" exact.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

bool TweenCore::LinksAlive() const {
    // Marked for destruction counts as gone: the object's callbacks have stopped.
    for (const Ref<Object>& link : links)
        if (!link || link->IsPendingDestroy()) return false;
    return true;
}

bool TweenCore::Call(const std::function<void()>& f) {
    if (f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::Error("exception in a tween callback: ", e.what());
        }
    }
    if (active() && !LinksAlive()) Kill();
    return active();
}

void TweenCore::Goto(double t) {
    if (!active()) return;
    if (!LinksAlive()) {
        Kill();
        return;
    }
    if (t < elapsed_) t = elapsed_;
    elapsed_ = t;
    if (t + kTimeEpsilon < delay) return;
    if (!started_) {
        started_ = true;
        Startup();
        length_ = duration;
        if (speedBased) length_ = duration > 0.0f ? Distance() / duration : 0.0;
        state_ = TweenState::Playing;
        if (!Call(onStart)) return;
    }
    if (PlayTo(t - delay) && active()) {
        state_ = TweenState::Completed;
        Call(onComplete);
    }
}

bool TweenCore::PlayTo(double local) {
    if (loops == 1 || loops == 0) {
        if (length_ <= 0.0 || local + kTimeEpsilon >= length_) {
            completedLoops_ = 1;
            Apply(1.0f);
            return true;
        }
        Apply(EaseValue(ease, static_cast<float>(local / length_)));
        return false;
    }
    const bool endless = loops < 0;
    if (length_ <= 0.0) {
        // Nothing to play: a finite loop ends at once, an endless one holds the end value.
        Apply(1.0f);
        return !endless;
    }
    // Loop n runs from n x length; a yoyo plays its odd loops backwards.
    double n = std::floor((local + kTimeEpsilon) / length_);
    if (!endless && n >= loops) {
        completedLoops_ = loops;
        Apply(loopType == LoopType::Yoyo && loops % 2 == 0 ? 0.0f : 1.0f);
        return true;
    }
    completedLoops_ = n > 1e9 ? 1000000000 : static_cast<int>(n);
    double within = std::max(0.0, local - n * length_) / length_;
    bool backwards = loopType == LoopType::Yoyo && std::fmod(n, 2.0) == 1.0;
    Apply(EaseValue(ease, static_cast<float>(backwards ? 1.0 - within : within)));
    return false;
}

} // namespace engine
