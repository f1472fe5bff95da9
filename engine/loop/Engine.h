#pragma once
// The frame loop. One thread; each Step(dt) runs one frame:
//  1 time advances   2 pending Starts   3 fixed steps (FixedUpdate, physics, fixed-step routines)
//  4 input and UI    5 Update and its routines   6 tweens   7 LateUpdate   8 render
//  9 end-of-frame routines   10 deferred destruction
// Pending Starts also run at the beginning of phases 3, 5, 7 and 9.
#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made last and still alive.
    static Engine& Current();
    static Engine* CurrentOrNull();

    World& world() { return *world_; }
    RoutineScheduler& routines() { return *routines_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // One frame with `realDelta` seconds of real time.
    void Step(float realDelta);
    // Frames of `dt` until `seconds` of real time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);

    // The system of type T, made on first use.
    template <class T> T& System() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        AddSystem(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T> T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys);
    template <class F> void ForSystems(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    TimeState time_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    Engine* previous_ = nullptr;
    bool quitRequested_ = false;
};

} // namespace engine
