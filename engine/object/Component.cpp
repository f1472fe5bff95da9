/*
 * Ties a component to its world and owns its routines: enabling goes through the World, while
 * routines are started by the engine's scheduler and kept here so they can be stopped together.
 */
#include "engine/object/Component.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    for (auto& r : routines_) r->Stop();
}

void Component::SetEnabled(bool value) {
    // Without an object there is no world to ask, so only the flag is stored.
    if (!gameObject_) { enabled_ = value; return; }
    World::Of(*gameObject_).SetEnabled(*this, value);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsPendingDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsPendingDestroy()) {
        Log::Error("routine not started: '", gameObject_ ? gameObject_->name : std::string("?"), "' is inactive");
        return {};
    }
    // Finished routines stay listed until the next start, which is why RunningRoutineCount tests
    // done().
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done(); }),
                    routines_.end());
    auto state = World::Of(*gameObject_).engine().routines().Start(this, std::move(routine));
    if (!state) return {};
    RoutineHandle handle = state;
    // A routine already done after Start is not kept; the handle is taken first because the move
    // empties state.
    if (!state->done()) routines_.push_back(std::move(state));
    return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.lock();
    if (!s || s->owner() != this) return;
    s->Stop();
}

void Component::StopAllRoutines() {
    // The list is moved out first, so a Stop that reaches back into this component cannot change
    // the list being walked.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& r : list) r->Stop();
}

size_t Component::RunningRoutineCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (!r->done()) ++n;
    return n;
}

} // namespace engine
