#pragma once
// The view of an animated melee unit. Its attacks land at the animation's hit
// event, oldest first; it stays subscribed across pooled lives and ends a death
// when the death animation is over.
#include <functional>

#include "engine/render/Animator.h"
#include "visuals/UnitVisual.h"

namespace game {

class BasicMeleeVisual : public UnitVisual {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* MOVE_TRIGGER = "WalkState";
    static constexpr const char* WALK_SPEED = "WalkSpeed";
    static constexpr const char* ATTACK_SPEED = "AttackSpeed";
    static constexpr const char* ATTACK_TRIGGER_1 = "AttackState";
    static constexpr const char* ATTACK_TRIGGER_2 = "AttackState2";
    static constexpr const char* ATTACK_TRIGGER_3 = "AttackState3";
    static constexpr const char* ATTACK_TRIGGER_4 = "AttackState4";
    static constexpr const char* DIE1_TRIGGER = "Die";
    static constexpr const char* DIE2_TRIGGER = "Die2";
    static constexpr const char* DIE3_TRIGGER = "Die3";

    engine::Ref<ITarget> target;
    std::function<void()> OnDieEndAction;
    engine::Ref<engine::Animator> myAnimator;

    void Init(const UnitVisualStats& stats) override;

    // Called by the model's animation events.
    virtual void OnAttackConnected();
    virtual void OnAttackEnd();
    void DieAnimationEnd();
    void OnAnimationEvent(const std::string& name, int intArg) override;

    template <class V> void Fields(V& v) {
        UnitVisual::Fields(v);
        v("myAnimator", myAnimator);
    }

protected:
    void AddEvents() override;
    void UnSubscribe() override;
    void OnSpawnStartEvent() override;
    void OnDieStartEvent(IBaseControl* object) override;
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;
    virtual void OnMoveStateChanged();
};

} // namespace game
