#include "core/ExecuteOnMainThread.h"

#include <deque>
#include <mutex>

#include "engine/object/Component.h"

namespace game {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<ExecuteOnMainThread::Work> items;
};
// Made on first use and never replaced; it outlives every scene.
Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}
} // namespace

void ExecuteOnMainThread::Enqueue(Work work) {
    if (!work) return;
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.items.push_back(std::move(work));
}

size_t ExecuteOnMainThread::Count() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.items.size();
}

bool ExecuteOnMainThread::TryDequeue(Work& out) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.items.empty()) return false;
    out = std::move(q.items.front());
    q.items.pop_front();
    return true;
}

void ExecuteOnMainThread::Drain(engine::Component& owner) {
    // One at a time and unlocked while it runs: a started routine may queue more work.
    Work work;
    while (TryDequeue(work)) owner.StartRoutine(work());
}

void ExecuteOnMainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.items.clear();
}

} // namespace game
