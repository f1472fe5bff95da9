/*
 * Steps the listed tweens once per frame and then drops those that ended or moved into a sequence.
 * A sequence drives its own children, so stepping them here as well would advance them twice.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "engine/loop/Engine.h"
#include "engine/tween/TweenCore.h"
#include "engine/util/Log.h"

namespace engine {

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    tween->createdFrame = engine_.time().frameCount;
    tweens_.push_back(std::move(tween));
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->active() && !t->inSequence;
    }));
}

void TweenSystem::Tweens() {
    const TimeState& time = engine_.time();
    // Tweens made by callbacks during this pass wait for the next frame anyway.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the tween alive and valid while its callbacks run, even if they
        // call Add and the vector reallocates.
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->inSequence || !t->active() || t->createdFrame == time.frameCount) continue;
        const float dt = t->time == TweenTime::Game ? time.frameDeltaTime : time.unscaledDeltaTime;
        try {
            t->Goto(t->elapsed() + dt);
        } catch (const std::exception& e) {
            // An exception that leaves Goto ends this tween only; the others still get their step.
            Log::Error("tween stopped: ", e.what());
            t->Kill();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& t) { return t->inSequence || !t->active(); }),
                  tweens_.end());
}

} // namespace engine
