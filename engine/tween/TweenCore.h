#pragma once
// The running part of a tween, shared by its handles and the tween system.
// Its life is one state value: Waiting (before the first step or in its
// delay) -> Playing -> Completed, or Killed from any state. Time is absolute:
// Goto(t) moves the tween to t seconds after its first step (delay included),
// firing the start and completion callbacks it passes, so stepping, sequences
// and Complete share one path.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class TweenState { Waiting, Playing, Completed, Killed };
// Game time stops when paused and follows the game speed; unscaled time does not.
enum class TweenTime { Game, Unscaled };
// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

class TweenCore {
public:
    virtual ~TweenCore() = default;
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    TweenState state() const { return state_; }
    bool active() const { return state_ == TweenState::Waiting || state_ == TweenState::Playing; }
    // Moves to `elapsed` seconds after the first step; never backwards.
    void Goto(double elapsed);
    // Jumps to the end of the last loop; nothing for an endless loop, which has no end.
    void Complete() {
        if (loops >= 0) Goto(kEnd);
    }
    virtual void Kill() { state_ = TweenState::Killed; }
    // False once an object the tween acts on or is linked to is gone.
    bool LinksAlive() const;

    // Length of one loop of the playing part (after the delay); for speed-based tweens known once started.
    double Length() const { return started_ ? length_ : (speedBased ? 0.0 : static_cast<double>(duration)); }

    // Settings, fixed before the first step.
    float duration = 0.0f; // seconds, or units (degrees) per second when speedBased
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    TweenTime time = TweenTime::Game;
    bool speedBased = false;
    int loops = 1; // how often the playing part runs; -1 without end (it never completes)
    LoopType loopType = LoopType::Restart;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::vector<Ref<Object>> links;

    // Bookkeeping of the tween system and sequences.
    int64_t createdFrame = 0;
    bool inSequence = false;
    double elapsed() const { return elapsed_; }
    // Loops played to their end so far.
    int completedLoops() const { return completedLoops_; }

    static constexpr double kEnd = 1e300;

protected:
    // Takes the start values (and, when speed based, turns the speed into a duration).
    virtual void Startup() {}
    // Sets the target at eased progress p (0 at the start, 1 at the end).
    virtual void Apply(float p) { (void)p; }
    // Plays the part after the delay up to `local` seconds; true once at the end.
    virtual bool PlayTo(double local);
    // Distance from start to end for speed-based tweens (units or degrees).
    virtual float Distance() const { return 0.0f; }
    // Runs a callback, logging what it throws; false when the tween must stop.
    bool Call(const std::function<void()>& f);

    double elapsed_ = 0.0;
    double length_ = 0.0; // playing length, fixed at startup
    bool started_ = false;
    int completedLoops_ = 0;

private:
    TweenState state_ = TweenState::Waiting;
};

} // namespace engine
