#pragma once
// Plays an AnimatorController: named parameters, one current state whose clip
// time advances in game time, transitions and animation events. Stepped once
// per frame after Update and its routines (before LateUpdate) by the
// AnimatorSystem, so event timing is exact under Engine::Step:
//  - a state entered during a step starts at clip time 0 and plays the rest of
//    that step; an event at clip time t fires in the step that carries the clip
//    time from below t to t or beyond (an event at 0 fires in the first step that
//    advances the state);
//  - a pause (time scale 0) or a speed of 0 advances nothing and fires nothing;
//  - an exit-time transition happens at its exact clip time inside a step, and
//    the new state plays the rest of the step.
// Disabling the animator (or its object) resets it to the default state and the
// parameters to their defaults.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    std::shared_ptr<Avatar> avatar;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Set until a transition uses it or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state at a fraction of its clip; events from that point on fire as it plays.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    // Back to the default state with default parameters.
    void Rebind();

    // The current state ("" before the first step or without a controller).
    std::string currentStateName() const;
    bool IsInState(const std::string& stateName) const { return currentStateName() == stateName; }
    // Clip seconds into the current state (wrapped for a looping clip, held at the end otherwise).
    float stateTime() const;
    // Clip lengths played since the state was entered (goes past 1 as it loops or holds).
    float normalizedTime() const;
    // Clip lengths per second of game time in the current state, after its speed parameter.
    float currentSpeed() const;

    // One step of `dt` game seconds; the AnimatorSystem calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("controller", controller);
        v("avatar", avatar);
    }

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    Parameter* FindParameter(const std::string& name, AnimatorParameterType type, bool create);
    const Parameter* FindParameter(const std::string& name) const;
    void Bind();
    void Enter(int state, double clipTime);
    const AnimatorState* Current() const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    const AnimatorTransition* FindConditionTransition() const;
    void Take(const AnimatorTransition& t);
    // Plays the current clip from time_ to `to`, firing events; false when an event
    // handler changed the state, disabled or destroyed the animator.
    bool PlayClipTo(double to);
    float SpeedOf(const AnimatorState& s) const;

    std::vector<Parameter> parameters_;
    const AnimatorController* bound_ = nullptr;
    int state_ = -1;
    double time_ = 0.0;   // clip seconds since the state was entered, not wrapped
    bool fresh_ = false;  // the state has not advanced yet: an event at its start time is due
    unsigned entries_ = 0; // counts state entries, so an event handler's Play is noticed
};

} // namespace engine
