#pragma once
// Routines: C++20 coroutines run by the frame loop, owned by a component.
//
//     Routine Blink(float period) {            // parameters by value
//         while (true) { Toggle(); co_await Seconds{period}; }
//     }
//     StartRoutine(Blink(0.5f));
//
// A routine runs at once until its first wait. Deactivating or destroying the
// owner's object ends it, destroying its frame. Never write a routine as a
// capturing lambda: the captures die with the lambda after the first wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;
class RoutineState;
struct RoutinePromise;

// Weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(const std::shared_ptr<RoutineState>& s) : state_(s) {}
    // False once the routine has ended, been stopped, or never started.
    bool running() const;
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    struct Awaiter;
    // Awaiting a routine runs it as part of the awaiting one, which resumes when it ends.
    Awaiter operator co_await() &&;

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_;
};

struct RoutinePromise {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Frames, Until, EndOfFrame, FixedStep };

// One started routine: its coroutine chain and what it waits for.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
public:
    RoutineState(RoutineScheduler& scheduler, Component* owner, Routine::Handle root);
    ~RoutineState();
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;

    bool done() const { return done_; }
    // Ended by Stop (by its owner, StopRoutine or the object's deactivation) rather than by reaching its end.
    bool stopped() const { return stopped_; }
    WaitKind waiting() const { return wait_; }
    Component* owner() const { return owner_; }

    // Runs until the next wait or the end.
    void Resume();
    // Ends the routine; its frames are destroyed now, or right after its current run if it is running.
    void Stop();

    // Called when the root coroutine reaches its end.
    void MarkFinished() { done_ = true; }
    // Called by the awaitables.
    void Suspend(std::coroutine_handle<> at, WaitKind kind, double until = 0.0, int64_t frames = 0,
                 std::function<bool()> predicate = {});

private:
    friend class RoutineScheduler;
    friend struct RoutinePromise;
    void DestroyFrames();

    RoutineScheduler& scheduler_;
    Component* owner_;
    Routine::Handle root_;
    std::coroutine_handle<> resumeAt_;
    WaitKind wait_ = WaitKind::None;
    double until_ = 0.0;
    int64_t frame_ = 0;   // frame in which the wait began
    int64_t frames_ = 0;  // for Frames{n}
    std::function<bool()> predicate_;
    bool done_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    bool stopped_ = false;
};

inline bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->done();
}

namespace detail {
template <class P> RoutineState* StateOf(std::coroutine_handle<P> h) { return h.promise().state; }
} // namespace detail

// Resumes after Update of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { detail::StateOf(h)->Suspend(h, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};
// Resumes after the routines of the end of this frame (after rendering).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { detail::StateOf(h)->Suspend(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};
// Resumes after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) { detail::StateOf(h)->Suspend(h, WaitKind::FixedStep); }
    void await_resume() const noexcept {}
};
// Game seconds: stops while the game is paused, runs faster at higher speeds.
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
// Real seconds: unaffected by the game speed.
struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
// Resumes after Update, `count` frames later.
struct Frames {
    int64_t count;
    bool await_ready() const noexcept { return count <= 0; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        detail::StateOf(h)->Suspend(h, WaitKind::Frames, 0.0, count);
    }
    void await_resume() const noexcept {}
};
// Resumes after Update of the first frame in which the predicate holds (at once if it holds now).
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        detail::StateOf(h)->Suspend(h, WaitKind::Until, 0.0, 0, predicate);
    }
    void await_resume() const noexcept {}
};

// Whether the running routine has been stopped during its current run (it then ends at its next
// wait): `if (co_await WasStopped{}) co_return;`. Never suspends.
struct WasStopped {
    bool stopped = false;
    bool await_ready() const noexcept { return false; }
    template <class P> bool await_suspend(std::coroutine_handle<P> h) noexcept {
        stopped = detail::StateOf(h)->stopped();
        return false; // carry on at once
    }
    bool await_resume() const noexcept { return stopped; }
};

struct Routine::Awaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.h_ || child.h_.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        child.h_.promise().state = detail::StateOf(parent);
        child.h_.promise().continuation = parent;
        return child.h_;
    }
    void await_resume() {
        if (child.h_ && child.h_.promise().exception) std::rethrow_exception(child.h_.promise().exception);
    }
};

inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

} // namespace engine

#include "engine/loop/RoutineScheduler.h"

namespace engine {
template <class P> void Seconds::await_suspend(std::coroutine_handle<P> h) {
    RoutineState* s = detail::StateOf(h);
    s->Suspend(h, WaitKind::Seconds, RoutineScheduler::GameTimeOf(*s) + seconds);
}
template <class P> void RealSeconds::await_suspend(std::coroutine_handle<P> h) {
    RoutineState* s = detail::StateOf(h);
    s->Suspend(h, WaitKind::RealSeconds, RoutineScheduler::RealTimeOf(*s) + seconds);
}
} // namespace engine
