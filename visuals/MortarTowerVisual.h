#pragma once
// The mortar tower: turns towards the target, lobs a shell along a curve over a
// fixed flight time and lands an area hit where the target's aim point was at
// the attack start.
#include <array>
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "visuals/TowerVisual.h"

namespace game {

class MortarTowerVisual : public TowerVisual {
public:
    static constexpr float ProjectileDeactivationDelay = 0.5f;
    static constexpr float ExplosionDeactivateDelay = 2.0f;
    static constexpr float kTurnSpeed = 250.0f; // degrees per second
    static constexpr float kMinPitch = 10.0f;
    static constexpr float kMaxPitch = 50.0f;

    engine::Ref<engine::Transform> AttackPoint2;
    std::string AttackTrigger = "AttackState";
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<engine::Transform> MoveGun;
    // Indexed by ElementType.
    std::vector<engine::Ref<engine::GameObject>> MuzzleFlashPrefab;
    std::vector<engine::Ref<engine::GameObject>> ProjectilePrefab;
    std::vector<engine::Ref<engine::GameObject>> ExplosionPrefab;
    engine::Ref<engine::GameObject> ActiveMuzzleFlash;
    // Shell i and explosion i belong together.
    std::vector<engine::Ref<engine::GameObject>> Projectiles;
    std::vector<engine::Ref<engine::GameObject>> Explosions;
    float H0 = 0;       // degrees of barrel pitch at distance 0
    float k = 0;        // degrees of pitch lost per unit of distance
    float duration = 1; // seconds of a shell's flight
    float distance = 0;
    int projectileCounter = 0;
    // Muzzle, apex, landing point.
    std::array<engine::Vector3, 3> points{};

    void Start() override;
    void OnAttackAligned();
    void Shoot();
    // The barrel pitch for a target at `d`.
    float PitchFor(float d) const;

    template <class V> void Fields(V& v) {
        TowerVisual::Fields(v);
        v("AttackPoint2", AttackPoint2);
        v("AttackTrigger", AttackTrigger);
        v("MyAnimator", MyAnimator);
        v("MoveGun", MoveGun);
        v("MuzzleFlashPrefab", MuzzleFlashPrefab);
        v("ProjectilePrefab", ProjectilePrefab);
        v("ExplosionPrefab", ExplosionPrefab);
        v("H0", H0);
        v("k", k);
        v("duration", duration);
    }

protected:
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;
};

} // namespace game
