/*
 * Runs a state machine over a controller's states: parameters are set from outside, transitions
 * test them, and time moves through the current state's clip while its events go out to the
 * object's components. Advance drives a step, alternating between taking transitions and handing
 * stretches of time to PlayClipTo. The entry points compare the controller with bound_ and call
 * Bind when it has changed, so parameters and state belong to the controller in use. Event
 * handlers may call back into this object, so playback checks after each call whether its state
 * still stands.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/AnimatorSystem.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// Bounds the transitions taken in one step, so states that hand over to each
// other without playing (zero-length clips, always-true conditions) cannot hang a frame.
constexpr int kMaxTransitionsPerStep = 16;

std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name : std::string("?"); }
} // namespace

// --- parameters ----------------------------------------------------------------

void Animator::Bind() {
    // Everything is cleared before the null check, so an animator without a controller holds no
    // parameters and state -1, for which Current returns null.
    bound_ = controller.get();
    parameters_.clear();
    state_ = -1;
    time_ = 0.0;
    fresh_ = false;
    if (!bound_) return;
    // A default applies only to the Bool type here, so a trigger starts unset whatever its
    // declaration holds.
    for (const AnimatorParameter& p : bound_->parameters)
        parameters_.push_back(Parameter{p.name, p.type, p.defaultFloat, p.defaultInt,
                                        p.type == AnimatorParameterType::Bool && p.defaultBool});
    if (bound_->states.empty()) return;
    int start = bound_->defaultState.empty() ? 0 : bound_->FindState(bound_->defaultState);
    if (start < 0) {
        Log::Warning("Animator of '", ObjectName(*this), "': default state '", bound_->defaultState,
                     "' not found, starting at '", bound_->states[0].name, "'");
        start = 0;
    }
    Enter(start, 0.0);
}

// Returns a pointer into parameters_, good only until the next Bind or added parameter. A name
// found with another type yields null with a warning, so a setter then changes nothing.
Animator::Parameter* Animator::FindParameter(const std::string& name, AnimatorParameterType type, bool create) {
    // Binding has to come before the lookup: a value written first would be wiped by the Bind that
    // follows.
    if (controller.get() != bound_) Bind();
    for (Parameter& p : parameters_) {
        if (p.name != name) continue;
        if (p.type != type) {
            Log::Warning("Animator of '", ObjectName(*this), "': parameter '", name, "' is a ",
                         ToName(p.type), ", not a ",
                         ToName(type));
            return nullptr;
        }
        return &p;
    }
    // Without declared parameters (no controller yet) values are kept as they are set.
    if (!create || (bound_ && !bound_->parameters.empty())) {
        if (create) Log::Warning("Animator of '", ObjectName(*this), "': parameter '", name, "' does not exist");
        return nullptr;
    }
    // Values added this way last until the next Bind, which clears the list, so they do not carry
    // over to a controller assigned later.
    parameters_.push_back(Parameter{name, type, 0.0f, 0, false});
    return &parameters_.back();
}

// Getters also bind on demand, hence the const_cast: right after a controller is assigned they
// already read its defaults. A missing name gives null without a warning.
const Animator::Parameter* Animator::FindParameter(const std::string& name) const {
    if (controller.get() != bound_) const_cast<Animator*>(this)->Bind();
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Float, true)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Int, true)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Bool, true)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Bool && p->b;
}
// Stays set across steps until Take consumes it or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger, true)) p->b = false;
}
bool Animator::GetTrigger(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Trigger && p->b;
}
bool Animator::HasParameter(const std::string& name) const { return FindParameter(name) != nullptr; }

// --- states ----------------------------------------------------------------------

void Animator::Enter(int state, double clipTime) {
    state_ = state;
    time_ = clipTime;
    // Makes the next PlayClipTo include events at exactly the entry time; without it an event at 0
    // would be skipped.
    fresh_ = true;
    // Counts even a re-entry of the same state, which comparing state_ could not reveal to
    // PlayClipTo.
    ++entries_;
}

const AnimatorState* Animator::Current() const {
    if (controller.get() != bound_) const_cast<Animator*>(this)->Bind();
    if (!bound_ || state_ < 0 || state_ >= static_cast<int>(bound_->states.size())) return nullptr;
    return &bound_->states[static_cast<size_t>(state_)];
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (controller.get() != bound_) Bind();
    int s = bound_ ? bound_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator of '", ObjectName(*this), "': no state '", stateName, "' to play");
        return;
    }
    // The fraction becomes clip seconds: 0.5 of a 2 second clip starts at 1.0, and a zero-length
    // clip starts at 0.
    Enter(s, static_cast<double>(normalizedTime) * bound_->states[static_cast<size_t>(s)].length);
}

void Animator::Rebind() { Bind(); }

std::string Animator::currentStateName() const {
    const AnimatorState* s = Current();
    return s ? s->name : std::string();
}

float Animator::stateTime() const {
    const AnimatorState* s = Current();
    if (!s) return 0.0f;
    if (s->length <= 0.0f) return 0.0f;
    // time_ keeps growing over the loops, so it is wrapped here: 5.0 in a 2 second loop reads 1.0.
    // A clip that does not loop holds at its length.
    if (s->loop) return static_cast<float>(std::fmod(time_, static_cast<double>(s->length)));
    return static_cast<float>(std::min(time_, static_cast<double>(s->length)));
}

// Not wrapped: 5.0 in a 2 second clip gives 2.5, two full passes and a half.
float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || s->length <= 0.0f) return 0.0f;
    return static_cast<float>(time_ / s->length);
}

// A speed parameter that is missing or not a Float reads as 0 and so halts the state.
float Animator::SpeedOf(const AnimatorState& s) const {
    float speed = s.speed;
    if (!s.speedParameter.empty()) speed *= GetFloat(s.speedParameter);
    // Clips are not played backwards.
    return std::max(speed, 0.0f);
}

float Animator::currentSpeed() const {
    const AnimatorState* s = Current();
    return s ? SpeedOf(*s) : 0.0f;
}

// Conditions are joined by and; an empty list holds, which lets an exit-time transition depend on
// time alone. An unknown parameter fails the whole transition, even for IfNot.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameter);
        if (!p) return false;
        float value = p->type == AnimatorParameterType::Float ? p->f : static_cast<float>(p->i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = p->b; break;
        case AnimatorConditionMode::IfNot: ok = !p->b; break;
        case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
        case AnimatorConditionMode::Less: ok = value < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = value == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Within each of the two passes the first match in the controller's order wins. Transitions with
// an exit time are left to Advance.
const AnimatorTransition* Animator::FindConditionTransition() const {
    const AnimatorState* cur = Current();
    if (!cur) return nullptr;
    // Any-state transitions come first, and never re-enter the state already playing.
    for (const AnimatorTransition& t : bound_->transitions)
        if (t.from.empty() && !t.hasExitTime && !t.conditions.empty() && t.to != cur->name && ConditionsHold(t))
            return &t;
    for (const AnimatorTransition& t : bound_->transitions)
        if (t.from == cur->name && !t.hasExitTime && !t.conditions.empty() && ConditionsHold(t)) return &t;
    return nullptr;
}

void Animator::Take(const AnimatorTransition& t) {
    // Triggers are used up before the target is looked up, so even a transition to an unknown
    // state consumes them. Bools keep their value.
    for (const AnimatorCondition& c : t.conditions)
        for (Parameter& p : parameters_)
            if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.b = false;
    int to = bound_->FindState(t.to);
    if (to < 0) {
        Log::Warning("Animator of '", ObjectName(*this), "': transition to unknown state '", t.to, "'");
        return;
    }
    Enter(to, 0.0);
}

// Moves the clip to `to` and sends the events passed on the way. Needs a current state. Returns
// false when a handler has made the caller's view of the state stale, and the caller must then
// stop.
bool Animator::PlayClipTo(double to) {
    const AnimatorState& s = *Current();
    const double from = time_;
    const bool inclusive = fresh_;
    fresh_ = false;
    // Written before any handler runs, so that a Play called from one is not overwritten
    // afterwards.
    time_ = to;
    if (s.events.empty() || !gameObject()) return true;

    std::vector<const AnimationEvent*> events;
    for (const AnimationEvent& e : s.events) events.push_back(&e);
    // Sorts pointers, leaving the controller's own list alone; being stable, it keeps events of
    // equal time in their listed order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });

    const double length = s.length;
    long firstLoop = 0, lastLoop = 0;
    if (s.loop && length > 0.0) {
        // Passes of the clip touched by this stretch: from 3 to 5 in a 2 second loop covers passes
        // 1 and 2, so an event at 1.5 is due at 3.5 and one at 0.5 at 4.5.
        firstLoop = static_cast<long>(std::floor(from / length));
        lastLoop = static_cast<long>(std::floor(to / length));
    }
    const unsigned entries = entries_;
    Ref<Animator> self(this);
    for (long k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent* e : events) {
            const double at = static_cast<double>(k) * length + e->time;
            // The start is left out because the previous stretch already included it as its end:
            // over 0 to 1 and then 1 to 2, an event at 1 is sent once.
            bool due = (inclusive ? at >= from : at > from) && at <= to;
            if (!due) continue;
            // A snapshot: handlers may add or destroy components.
            std::vector<Ref<Component>> targets;
            for (Component* c : gameObject()->GetComponents<Component>()) targets.emplace_back(c);
            const std::string name = e->functionName;
            const int arg = e->intParameter;
            for (const Ref<Component>& target : targets) {
                Component* c = target.get();
                if (!c || c->IsPendingDestroy()) continue;
                World::Guard(c, "OnAnimationEvent", [c, &name, arg] { c->OnAnimationEvent(name, arg); });
                // self is tested first, since a handler may have destroyed this animator and its
                // members could then not be read. Disabling, entering any state or swapping the
                // controller also ends the playback, dropping the remaining events.
                if (!self || !isActiveAndEnabled() || entries_ != entries || controller.get() != bound_) return false;
            }
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (controller.get() != bound_) Bind();
    if (!Current() || dt <= 0.0f) return;
    double budget = dt; // game seconds left in this step
    for (int hop = 0; hop <= kMaxTransitionsPerStep; ++hop) {
        if (const AnimatorTransition* t = FindConditionTransition()) {
            if (hop == kMaxTransitionsPerStep) break;
            // Costs no time, so the new state still has the whole remaining budget; its own
            // transitions are tried on the next hop.
            Take(*t);
            continue;
        }
        const AnimatorState& s = *Current();
        const double speed = SpeedOf(s);
        // A halted state can still be left through the condition transitions above, but not by
        // exit time.
        if (speed <= 0.0 || budget <= 0.0) return;

        // The earliest exit-time transition due within this step.
        const AnimatorTransition* exit = nullptr;
        double exitAt = 0.0;
        for (const AnimatorTransition& t : bound_->transitions) {
            if (t.from != s.name || !t.hasExitTime || !ConditionsHold(t)) continue;
            // Exit time is a fraction of the clip, compared with the unwrapped time: 0.75 of 2
            // seconds is 1.5. If playback is already past it, the exit is due at the current time.
            double at = std::max(static_cast<double>(t.exitTime) * s.length, time_);
            // Strictly less, so the transition listed first wins a tie.
            if (!exit || at < exitAt) {
                exit = &t;
                exitAt = at;
            }
        }
        const double reach = time_ + budget * speed;
        if (exit && exitAt <= reach && hop < kMaxTransitionsPerStep) {
            // Clip time is turned back into game time: at 1.0 with speed 2 and 0.5 left, an exit
            // at 1.5 costs 0.25 and the next state gets the other 0.25.
            budget -= (exitAt - time_) / speed;
            // The clip plays up to the exit first, so events before it are sent ahead of the
            // change. On false, `exit` may no longer be valid and the rest of the step is dropped.
            if (!PlayClipTo(exitAt)) return;
            Take(*exit);
            continue;
        }
        PlayClipTo(reach);
        return;
    }
    Log::Warning("Animator of '", ObjectName(*this), "': more than ", kMaxTransitionsPerStep,
                 " transitions in one step, the rest waits for the next");
}

void Animator::OnEnable() { AnimatorSystem::Of(*this).Add(this); }

void Animator::OnDisable() {
    AnimatorSystem::Of(*this).Remove(this);
    // Parameters and state go back to the controller's defaults, so values set before disabling
    // are gone when it is enabled again.
    Rebind();
}

} // namespace engine
