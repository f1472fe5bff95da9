/*
 * Keeps the list of animators to step and advances them once in each Tweens call by the engine's
 * delta time. Of finds the system through the component's world, or through the current engine
 * when the component has no object yet.
 */
#include "engine/render/AnimatorSystem.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Animator.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Of(const Component& component) {
    if (component.gameObject()) return World::Of(*component.gameObject()).engine().System<AnimatorSystem>();
    return Engine::Current().System<AnimatorSystem>();
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it != animators_.end()) animators_.erase(it);
}

void AnimatorSystem::Tweens() {
    const float dt = engine_.time().deltaTime;
    // Animators added while the loop runs are not in the copy, so their first step comes with the
    // next call.
    if (animators_.empty()) return;
    // Event handlers may enable, disable or destroy animators.
    std::vector<Ref<Animator>> snapshot(animators_.begin(), animators_.end());
    for (const Ref<Animator>& ref : snapshot) {
        Animator* a = ref.get();
        // An earlier animator's event may have destroyed or disabled this one since the copy was
        // made.
        if (!a || !a->isActiveAndEnabled()) continue;
        World::Guard(a, "Animator", [a, dt] { a->Advance(dt); });
    }
}

} // namespace engine
