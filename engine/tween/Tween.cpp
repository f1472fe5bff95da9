/*
 * Forwards the calls on tween handles to the shared core, where state and settings live; copies of
 * a handle therefore act on the same tween. An empty handle ignores every call, so chains need no
 * check. Sequence adds timeline building on top: appended items start at the current duration, and
 * lastStart remembers where Join puts its tween.
 */
#include "engine/tween/Tween.h"

#include "engine/object/Object.h"
#include "engine/tween/TweenTypes.h"
#include "engine/util/Log.h"

namespace engine {

void Tween::Kill(bool complete) const {
    if (!core_) return;
    if (complete) core_->Complete();
    // Runs after Complete too, so a tween ended this way reads as Killed, not Completed. An
    // endless loop has no end to jump to and simply stops where it is.
    core_->Kill();
}

void Tween::Complete() const {
    if (core_) core_->Complete();
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(TweenTime time) {
    if (core_) core_->time = time;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (core_) core_->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!core_) return *this;
    if (dynamic_cast<SequenceCore*>(core_.get())) {
        Log::Error("a sequence cannot loop; loop the tweens in it");
        return *this;
    }
    // The sequence worked out its duration from the loop count when the tween was inserted, so a
    // later change would not fit the timeline.
    if (core_->inSequence) {
        Log::Error("loops are set before a tween goes into a sequence");
        return *this;
    }
    core_->loops = loops < 0 ? -1 : loops;
    core_->loopType = type;
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (core_) core_->links.emplace_back(const_cast<Object*>(&object));
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (core_) core_->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

// The cast relies on the constructor taking only a SequenceCore. Callers check core_ first, since
// it is dereferenced here.
SequenceCore& Sequence::sequence() const { return static_cast<SequenceCore&>(*core_); }

Sequence& Sequence::Append(const Tween& tween) {
    if (!core_) return *this;
    // Read before Insert, which moves the duration. With 1 s in the sequence, a 2 s tween starts
    // at 1, the duration becomes 3, and a following Join also starts at 1. A refused tween leaves
    // lastStart alone.
    double at = sequence().duration;
    if (sequence().Insert(at, tween.core())) sequence().lastStart = at;
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_) sequence().Insert(sequence().lastStart, tween.core());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (core_) sequence().Insert(time, tween.core());
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (!core_) return *this;
    double at = sequence().duration;
    sequence().InsertCallback(at, std::move(callback));
    sequence().lastStart = at;
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (core_) sequence().InsertCallback(time, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Leaves lastStart as it is, so Join after an interval still lines up with the item before the
    // gap.
    if (core_ && seconds > 0.0f) sequence().duration += seconds;
    return *this;
}

} // namespace engine
