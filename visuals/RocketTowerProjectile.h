#pragma once
// A rocket of the rocket tower's salvo: it flies straight ahead for a while,
// then homes in on its unit; close to it, or when the unit starts dying, it
// drops onto the navigation mesh near the unit and explodes there, running its
// share of the salvo. While it flies it keeps the rocket loop sound playing.
#include <functional>

#include "battle/ITarget.h"
#include "core/AllPlayerPreffKeys.h"
#include "core/GameEnums.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace game {

class RocketTowerProjectile : public engine::Component {
public:
    static constexpr const char* kAchievementKey = AllPlayerPreffKeys::KILL_BUY_ROCKET;
    static constexpr float kLoopVolume = 0.1f;
    static constexpr float kImpactVolume = 0.2f;
    static constexpr float kGroundSearch = 3.0f; // how far from the scatter point the mesh is sampled
    static constexpr float kDropSpeed = 10.0f;   // units per second
    static constexpr float kExplosionTime = 1.0f;

    float timeToFlyForward = 0;
    float speed = 0;
    float distanceToStopAim = 0;
    float distanceToScatter = 0;
    engine::Ref<engine::GameObject> noneBullet, airBullet, fireBullet, waterBullet, earthBullet;
    engine::Ref<engine::GameObject> noneExp, airExp, fireExp, waterExp, earthExp;
    bool isStart = false;
    bool isToTarget = false;
    engine::Ref<ITarget> myTarget;
    float startTime = 0;
    engine::Ref<engine::GameObject> bullet, explosion;
    bool isFree = true;
    std::function<void()> HitTarget;
    bool needCheckAchivement = false;
    bool lightVersion = true;
    bool isHold = false;
    engine::Tween lookTweener;
    float damping = 6;

    void Init(ITarget* target, ElementType element, const engine::Transform& startPosition, bool isLight);
    void GoToGround();
    void Explode();
    void OnTargetDie(ITarget* unit);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The rocket has started its loop sound and not yet stopped it.
    bool LoopPlaying() const { return looping_; }

    template <class V> void Fields(V& v) {
        v("timeToFlyForward", timeToFlyForward);
        v("speed", speed);
        v("distanceToStopAim", distanceToStopAim);
        v("distanceToScatter", distanceToScatter);
        v("noneBullet", noneBullet);
        v("airBullet", airBullet);
        v("fireBullet", fireBullet);
        v("waterBullet", waterBullet);
        v("earthBullet", earthBullet);
        v("noneExp", noneExp);
        v("airExp", airExp);
        v("fireExp", fireExp);
        v("waterExp", waterExp);
        v("earthExp", earthExp);
        v("isHold", isHold);
        v("damping", damping);
    }

private:
    engine::Routine Explosion();
    void StopLoop();
    void Unsubscribe();
    // Out of flight for good: no explosion, no share, never taken again.
    void Retire();
    engine::Ref<ITarget> subscribedTo_;
    bool looping_ = false;
};

} // namespace game
