#pragma once
// Handles to tweens, as game code keeps them ("the running tween"). A handle
// stays valid after its tween has ended: it then reads as not active. Setters
// return the handle, so a tween is made and set up in one expression:
//     Tween t = Tweening::LocalMoveY(label, 10.0f, 1.0f).SetDelay(0.5f).OnComplete(hide);
// Settings apply before the tween's first step.
//
// A tween counts from the frame after the one it was made in, so it ends at the
// first frame whose time is at least its making time plus delay plus duration
// (the rule of Seconds routines). Its start values are taken at its first step
// after the delay. A tween acting on a component is linked to it, and SetLink
// adds more links: once any linked object is destroyed the tween is killed
// without its completion callback.
#include <functional>
#include <memory>

#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Whether the handle names a tween at all.
    explicit operator bool() const { return core_ != nullptr; }
    // Waiting or playing: not yet completed or killed.
    bool IsActive() const { return core_ && core_->active(); }
    bool IsPlaying() const { return core_ && core_->state() == TweenState::Playing; }
    bool IsComplete() const { return core_ && core_->state() == TweenState::Completed; }
    TweenState state() const { return core_ ? core_->state() : TweenState::Killed; }
    // Seconds since the first step, delay included.
    float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed()) : 0.0f; }
    float Duration() const { return core_ ? static_cast<float>(core_->Length()) : 0.0f; }

    // Stops the tween where it is; with complete, first jumps to the end as Complete does.
    void Kill(bool complete = false) const;
    // Jumps to the end at once: the start callback (if it had not started), the end values,
    // and the completion callback, all now. Nothing for an ended tween.
    void Complete() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Game time (the default) or unscaled time.
    Tween& SetUpdate(TweenTime time);
    Tween& SetUnscaled(bool unscaled = true) { return SetUpdate(unscaled ? TweenTime::Unscaled : TweenTime::Game); }
    // The duration is a speed: units (or degrees) per second.
    Tween& SetSpeedBased(bool speedBased = true);
    // Plays the tween `loops` times (-1: without end), each loop from the start again or,
    // with Yoyo, back and forth. The completion callback runs once, after the last loop;
    // never for an endless one, which runs until killed. Not for sequences.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    int Loops() const { return core_ ? core_->loops : 0; }
    int CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }
    Tween& SetLink(const Object& object);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    const std::shared_ptr<TweenCore>& core() const { return core_; }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

class SequenceCore;

// Tweens and callbacks on one timeline, played as one tween.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);

    // After everything already in the sequence.
    Sequence& Append(const Tween& tween);
    // At the start of the item appended last.
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);

private:
    SequenceCore& sequence() const;
};

} // namespace engine
