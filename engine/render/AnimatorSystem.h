#pragma once
// Steps every enabled Animator once per frame in game time, in the Tweens hook
// after the tweens (so after Update and its routines, before LateUpdate).
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/object/Ref.h"

namespace engine {

class Engine;
class Component;
class Animator;

class AnimatorSystem : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& engine) : engine_(engine) {}

    static AnimatorSystem& Of(const Component& component);

    int Order() const override { return 100; }
    void Tweens() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t count() const { return animators_.size(); }

private:
    Engine& engine_;
    std::vector<Animator*> animators_;
};

} // namespace engine
