#pragma once
// The one hand-off from outside threads to the main thread: a process-wide
// queue of routines, guarded by a lock. An advertising client's callback
// queues the work it may not do itself; a screen's per-frame step drains the
// queue on the main thread and starts each routine as its own. The queue
// lives for the whole run, so work queued by a screen that is gone is started
// by the next one that drains.
#include <cstddef>
#include <functional>

#include "engine/loop/Routine.h"

namespace engine {
class Component;
}

namespace game {

class ExecuteOnMainThread {
public:
    // Makes the routine when the main thread starts it; what it needs travels inside, by value.
    using Work = std::function<engine::Routine()>;

    // Any thread.
    static void Enqueue(Work work);
    static size_t Count();
    // Main thread: takes the oldest entry out; false when the queue is empty.
    static bool TryDequeue(Work& out);
    // Main thread: starts every queued routine, oldest first, as a routine of `owner`.
    static void Drain(engine::Component& owner);
    // Tests only: forgets everything queued.
    static void Clear();
};

} // namespace game
