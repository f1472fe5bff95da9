#pragma once
// The data an Animator plays: parameters, states with clip lengths and events,
// and the transitions between states. Plain records, provided by content.
#include "engine/content/Asset.h"
#include "engine/util/EnumNames.h"
#include <array>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
template <> struct EnumNames<AnimatorParameterType> {
    static constexpr EnumName<AnimatorParameterType> values[] = {{AnimatorParameterType::Float, "Float"}, {AnimatorParameterType::Int, "Int"}, {AnimatorParameterType::Bool, "Bool"}, {AnimatorParameterType::Trigger, "Trigger"}};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

// Calls OnAnimationEvent(functionName, intParameter) on the components of the
// animator's object when the clip reaches `time` (seconds from the clip start).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    template <class V> void Fields(V& v) {
        v("time", time);
        v("functionName", functionName);
        v("intParameter", intParameter);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;        // clip length in seconds at speed 1
    float speed = 1.0f;
    std::string speedParameter; // when set, the speed is multiplied by this float parameter
    bool loop = true;
    std::vector<AnimationEvent> events;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("length", length);
        v("speed", speed);
        v("speedParameter", speedParameter);
        v("loop", loop);
        v("events", events);
    }
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr EnumName<AnimatorConditionMode> values[] = {{AnimatorConditionMode::If, "If"}, {AnimatorConditionMode::IfNot, "IfNot"}, {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"}, {AnimatorConditionMode::Equals, "Equals"}, {AnimatorConditionMode::NotEqual, "NotEqual"}};
};

// If / IfNot test a bool or trigger; the others compare a float or int with the threshold.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    template <class V> void Fields(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

// From `from` ("" for any state) to `to` when every condition holds. With an exit time
// it waits until the state has played exitTime clip lengths (1 = the end of the first
// play); without one it needs at least one condition. Transitions are instant, and the
// triggers they test are used up.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    template <class V> void Fields(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
    }
};

struct AnimatorController : Asset {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState; // "" for the first state
    std::vector<AnimatorTransition> transitions;

    // Index of the state named `stateName`, or -1.
    int FindState(const std::string& stateName) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return static_cast<int>(i);
        return -1;
    }

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("parameters", parameters);
        v("states", states);
        v("defaultState", defaultState);
        v("transitions", transitions);
    }
};

// The rig an animator drives; swapped with a model.
struct Avatar : Asset {
    template <class V> void Fields(V& v) { Asset::Fields(v); }
};

} // namespace engine
