#pragma once
// A service of the platform layer that the frame loop calls at fixed points:
// physics, input and UI, tweens, rendering. Made on first use through
// Engine::System<T>(), ended with the engine.
namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within a hook.
    virtual int Order() const { return 0; }
    // After FixedUpdate, in each fixed step (the physics step).
    virtual void FixedStep() {}
    // Before Update: input and UI events.
    virtual void Input() {}
    // After Update and its routines: tweens.
    virtual void Tweens() {}
    // After LateUpdate: drawing.
    virtual void Render() {}
    // After the end-of-frame routines, before deferred destruction.
    virtual void EndOfFrame() {}
};

} // namespace engine
