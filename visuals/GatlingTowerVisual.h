#pragma once
// The gatling tower: the barrel turns onto the target (yaw and a limited
// pitch) and the hit lands the moment it is aligned; tracers fly afterwards as
// decoration. A gatling that gains an area becomes the splash gatling with
// impact bursts.
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "visuals/TowerVisual.h"

namespace game {

class GatlingTowerVisual : public TowerVisual {
public:
    static constexpr int ImpactsCount = 4;
    static constexpr float maxAngle = 20.0f;
    static constexpr float distanceToScatter = 4.0f;
    static constexpr float kTurnSpeed = 250.0f;   // degrees per second
    static constexpr float kBulletSpeed = 100.0f; // units per second
    static constexpr float kScatter = 1.1f;
    static constexpr int kWalkableArea = 1;

    engine::Ref<engine::Transform> LookPoint;
    std::vector<engine::Ref<engine::GameObject>> ActiveExplosion;
    // Indexed by ElementType.
    std::vector<engine::Ref<engine::GameObject>> ExplosionPrefabs;
    std::vector<engine::Ref<engine::GameObject>> ImpactsPrefabs;
    std::vector<engine::Ref<engine::GameObject>> originExplosion;
    std::vector<engine::Ref<engine::GameObject>> ImpactExplosion;
    std::vector<engine::Ref<engine::GameObject>> BulletPrefab;
    std::vector<engine::Ref<engine::GameObject>> ActiveBullet;
    int impactCount = 0;
    engine::Ref<engine::GameObject> SplashGatling;
    std::string CurrentTrigger = "AttackState";
    engine::Ref<engine::Animator> MyAnimator;
    int bulletCount = 0;

    void Start() override;
    void SetNewModel(const engine::GameObject& modelTemplate) override;
    void OnLevelUpEvent() override;
    void OnAttackAligned();
    // Called by events of the gun's animations.
    void instantiateExplosion(int i);
    void ShowImpact();
    void instantiateBulletCaseLeft() {}
    void instantiateBulletCaseRight() {}
    // The gun's animation events reach the four calls above by name.
    void OnAnimationEvent(const std::string& name, int intArg) override;

    template <class V> void Fields(V& v) {
        TowerVisual::Fields(v);
        v("LookPoint", LookPoint);
        v("ExplosionPrefabs", ExplosionPrefabs);
        v("ImpactsPrefabs", ImpactsPrefabs);
        v("originExplosion", originExplosion);
        v("BulletPrefab", BulletPrefab);
        v("SplashGatling", SplashGatling);
        v("CurrentTrigger", CurrentTrigger);
        v("MyAnimator", MyAnimator);
    }

protected:
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;

private:
    void BecomeSplashGatling();
    void FlyTracer(engine::Vector3 aim);
    // Every turn still running; each one that completes lands one hit.
    std::vector<engine::Tween> turns_;
};

} // namespace game
