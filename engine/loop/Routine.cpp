/*
 * Runs coroutines in slices, from one wait to the next. Start wraps a coroutine in a RoutineState
 * and resumes it; an awaitable then calls Suspend, which stores where to resume and on what
 * condition, and Enqueue puts the state in one of three lists by its kind of wait. RunList resumes
 * the ready ones at their point of the frame. The frames are destroyed through the root, and a
 * stop from inside a running routine is put off until it suspends.
 */
#include "engine/loop/Routine.h"

#include <exception>

#include "engine/loop/Time.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The handle owns its frame, so the old one must go before the new one replaces it.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutinePromise& p = h.promise();
    // An awaited child hands control straight to its parent, within the same Resume call. Only a
    // root, having no continuation, marks the state finished.
    if (p.continuation) return p.continuation;
    if (p.state) p.state->MarkFinished();
    return std::noop_coroutine();
}

RoutineState::RoutineState(RoutineScheduler& scheduler, Component* owner, Routine::Handle root)
    : scheduler_(scheduler), owner_(owner), root_(root), resumeAt_(root) {
    // Set before the first resume, because awaitables find the state through the promise; awaited
    // children copy it from their parent.
    root_.promise().state = this;
}

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::DestroyFrames() {
    if (root_) {
        // Destroying the root destroys the awaited children it holds.
        Routine::Handle h = root_;
        // Cleared before the destroy, so a destructor in the frame that calls Stop finds no root
        // and can't destroy it twice.
        root_ = nullptr;
        h.destroy();
    }
    resumeAt_ = nullptr;
}

void RoutineState::Suspend(std::coroutine_handle<> at, WaitKind kind, double until, int64_t frames,
                           std::function<bool()> predicate) {
    resumeAt_ = at;
    wait_ = kind;
    until_ = until;
    // Frame waits count from here: Frames{2} begun in frame 10 is ready in frame 12.
    frame_ = scheduler_.time().frameCount;
    frames_ = frames;
    predicate_ = std::move(predicate);
    scheduler_.Enqueue(*this);
}

void RoutineState::Resume() {
    if (done_ || !resumeAt_) return;
    auto keep = shared_from_this(); // the routine may destroy its owner while it runs
    wait_ = WaitKind::None;
    predicate_ = nullptr;
    running_ = true;
    resumeAt_.resume();
    running_ = false;
    // The exception lives in the root's promise, so it must be logged before DestroyFrames. A
    // child's exception reaches the root only if the awaiting routines let it through.
    if (done_ && root_ && root_.promise().exception) {
        try {
            std::rethrow_exception(root_.promise().exception);
        } catch (const std::exception& e) {
            Log::Error("routine of '", owner_ && owner_->gameObject() ? owner_->gameObject()->name : std::string("?"),
                       "' ended by an exception: ", e.what());
        } catch (...) {
            Log::Error("routine ended by an unknown exception");
        }
    }
    if (stopRequested_) {
        done_ = true;
    }
    if (done_) DestroyFrames();
}

void RoutineState::Stop() {
    if (done_ && !root_) return;
    if (!done_) stopped_ = true;
    // Set even while the routine is still running, so its handles report it as ended at once and
    // RunList drops any wait it queues later.
    done_ = true;
    wait_ = WaitKind::None;
    predicate_ = nullptr;
    if (running_) {
        stopRequested_ = true; // destroyed once it suspends
        return;
    }
    DestroyFrames();
}

RoutineScheduler::~RoutineScheduler() = default;

double RoutineScheduler::GameTimeOf(const RoutineState& s) { return s.scheduler_.time_.frameTime; }
double RoutineScheduler::RealTimeOf(const RoutineState& s) { return s.scheduler_.time_.realtimeSinceStartup; }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, Routine routine) {
    // Takes the frame over from the Routine, whose destructor would otherwise destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return nullptr;
    auto state = std::make_shared<RoutineState>(*this, owner, h);
    state->Resume();
    return state;
}

void RoutineScheduler::Enqueue(RoutineState& s) {
    auto sp = s.shared_from_this();
    switch (s.wait_) {
    case WaitKind::FixedStep: fixedStep_.push_back(std::move(sp)); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(std::move(sp)); break;
    default: afterUpdate_.push_back(std::move(sp)); break;
    }
}

void RoutineScheduler::RunList(std::vector<std::shared_ptr<RoutineState>>& list,
                               bool (*ready)(const RoutineState&, const TimeState&)) {
    if (list.empty()) return;
    std::vector<std::shared_ptr<RoutineState>> current;
    // New waits go into the emptied list, so a routine that waits for a fixed step again is not
    // resumed twice in the same one.
    current.swap(list);
    std::vector<std::shared_ptr<RoutineState>> keep;
    keep.reserve(current.size());
    for (auto& s : current) {
        // Stop leaves its entry in the list; it is dropped here.
        if (s->done_ || s->wait_ == WaitKind::None) continue;
        if (ready(*s, time_)) s->Resume();
        else keep.push_back(std::move(s));
    }
    // Routines that began a wait during this pass come after the ones still waiting.
    if (!list.empty()) keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list.swap(keep);
}

void RoutineScheduler::RunAfterUpdate() {
    RunList(afterUpdate_, [](const RoutineState& s, const TimeState& t) {
        // Keeps a wait begun during Update from ending in that same frame, even Seconds{0}. Until
        // has no such guard and may resume in the frame it began.
        bool laterFrame = t.frameCount > s.frame_;
        switch (s.wait_) {
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::Frames: return t.frameCount >= s.frame_ + s.frames_;
        case WaitKind::Seconds: return laterFrame && t.frameTime >= s.until_;
        case WaitKind::RealSeconds: return laterFrame && t.realtimeSinceStartup >= s.until_;
        case WaitKind::Until: return s.predicate_ && s.predicate_();
        default: return true;
        }
    });
}

void RoutineScheduler::RunFixedStep() {
    RunList(fixedStep_, [](const RoutineState&, const TimeState&) { return true; });
}

void RoutineScheduler::RunEndOfFrame() {
    RunList(endOfFrame_, [](const RoutineState&, const TimeState&) { return true; });
}

size_t RoutineScheduler::WaitingCount() const {
    size_t n = 0;
    // Stopped routines may still be listed until the next pass, so they are not counted.
    for (const auto* l : {&afterUpdate_, &fixedStep_, &endOfFrame_})
        for (const auto& s : *l)
            if (!s->done()) ++n;
    return n;
}

} // namespace engine
