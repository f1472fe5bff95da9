/*
 * Flies one rocket from launch to burst and releases it for reuse. Init launches it, Update steers
 * it, and GoToGround, reached by closeness, a lost target or the target's death, swaps steering
 * for a drop tween that ends in Explode and the Explosion routine. isStart is true only during the
 * steered flight, and isFree turns true again only at the end of Explosion. subscribedTo_ and
 * looping_ record what must be undone, so the ways out can share the same cleanup calls.
 */
#include "visuals/RocketTowerProjectile.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/object/Transform.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Random.h"

namespace game {

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (engine::GameObject* g = go.get()) g->SetActive(show);
}

void Loop(bool start) {
    Messenger<std::string, float, bool>::Broadcast(GameEvents::PlayLoopSound, AudioManager::RocketLoop,
                                                   RocketTowerProjectile::kLoopVolume, start, kQuiet);
}

} // namespace

void RocketTowerProjectile::Init(ITarget* target, ElementType element, const engine::Transform& startPosition,
                                 bool isLight) {
    lightVersion = isLight;
    needCheckAchivement = engine::Settings::Current().GetInt(kAchievementKey, 0) == 0;
    isFree = false;
    isStart = false;
    isToTarget = false;
    // A drop still running from an earlier flight would drag the relaunched rocket along and then
    // explode it.
    lookTweener.Kill();
    lookTweener = {};

    transform()->SetRotation(startPosition.rotation());
    transform()->SetPosition(startPosition.position());

    // Ends the subscription to the previous target, whose death would otherwise send this flight
    // to the ground.
    Unsubscribe();
    myTarget = target;
    if (target) {
        target->AddDieStartEvent({this, &RocketTowerProjectile::OnTargetDie});
        subscribedTo_ = target;
    }

    switch (element) {
    case ElementType::None: bullet = noneBullet, explosion = noneExp; break;
    case ElementType::Air: bullet = airBullet, explosion = airExp; break;
    case ElementType::Fire: bullet = fireBullet, explosion = fireExp; break;
    case ElementType::Water: bullet = waterBullet, explosion = waterExp; break;
    case ElementType::Earth: bullet = earthBullet, explosion = earthExp; break;
    }
    Show(bullet, lightVersion);

    // A loop left from an earlier flight of this rocket is not started twice.
    if (!looping_) {
        Loop(true);
        looping_ = true;
    }
    isStart = true;
    startTime = engine::Time::time();
}

void RocketTowerProjectile::Update() {
    if (!isStart) return;
    if (engine::Time::time() - startTime > timeToFlyForward) isToTarget = true;
    // Turning leaves the place alone: read it once (each read walks the parents).
    const engine::Vector3 here = transform()->position();
    if (isToTarget) {
        ITarget* target = myTarget.get();
        if (!target) {
            GoToGround();
            return;
        }
        engine::Transform* aimPoint = target->AttackPoint();
        const engine::Vector3 aim = aimPoint ? aimPoint->position() : target->GlobalPosition();
        const engine::Vector3 toAim = aim - here;
        // A zero vector gives no direction to look along; the limit equals a distance of 0.00001.
        if (toAim.sqrMagnitude() > 1e-10f) {
            const engine::Quaternion look = engine::Quaternion::LookRotation(toAim);
            // Turns by a share of the remaining angle: at damping 6 and a frame of 0.02 seconds
            // that is 12 percent, so the rocket curves in instead of snapping round.
            transform()->SetRotation(
                engine::Quaternion::Slerp(transform()->rotation(), look, engine::Time::deltaTime() * damping));
        }
        if (toAim.magnitude() < distanceToStopAim) {
            GoToGround();
            return;
        }
    }
    transform()->SetPosition(here + transform()->forward() * (speed * engine::Time::deltaTime()));
}

void RocketTowerProjectile::OnTargetDie(ITarget* /*unit*/) { GoToGround(); }

void RocketTowerProjectile::GoToGround() {
    ITarget* target = myTarget.get();
    // The drop needs the unit's position and attack point, so without them the rocket is retired
    // and isFree stays false.
    if (!target || !target->GameobjectIsAlive() || !target->AttackPoint()) {
        Retire();
        return;
    }
    Unsubscribe();
    isStart = false;
    const engine::Vector3 unit = target->GlobalPosition();
    // The circle's y becomes world z. With distanceToScatter = 2 the point lies up to 2 units from
    // the unit, at the unit's height.
    const engine::Vector2 scatter = engine::Random::insideUnitCircle() * distanceToScatter;
    const engine::Vector3 around(unit.x + scatter.x, unit.y, unit.z + scatter.y);
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(around, hit, kGroundSearch, engine::NavMesh::AllAreas)) {
        Explode();
        return;
    }
    lookTweener.Kill();
    transform()->LookAt(hit.position);
    // Added to the ground point so that the rocket bursts at the attack point's height: 1.2 above
    // the unit gives 1.2 above the mesh.
    const engine::Vector3 lift = target->AttackPoint()->position() - unit;
    engine::Ref<RocketTowerProjectile> self(this);
    lookTweener = engine::Tweening::Move(*transform(), hit.position + lift, kDropSpeed)
                      .SetSpeedBased()
                      .OnComplete([self] {
                          if (RocketTowerProjectile* r = self.get()) r->Explode();
                      });
}

void RocketTowerProjectile::Retire() {
    Unsubscribe();
    myTarget = nullptr;
    isStart = false;
    StopLoop();
}

void RocketTowerProjectile::Explode() {
    Unsubscribe();
    isStart = false;
    // An inactive or held rocket only falls silent: its share is not run and isFree stays false.
    if (!gameObject()->activeInHierarchy() || isHold) {
        StopLoop();
        return;
    }
    StartRoutine(Explosion());
}

engine::Routine RocketTowerProjectile::Explosion() {
    if (HitTarget) {
        std::function<void()> hit = HitTarget; // the hit may kill the unit, which may set a new share
        hit();
    }
    // Looked up after the hit, so that a kill by this rocket shows as HP at or below zero; the
    // stored 1 stops later checks.
    ITarget* target = myTarget.get();
    if (needCheckAchivement && target && target->HP() <= 0) {
        engine::Settings::Current().SetInt(kAchievementKey, 1);
        needCheckAchivement = false;
    }
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, AudioManager::RocketExplosion, kImpactVolume,
                                             kQuiet);
    StopLoop();
    Show(explosion, lightVersion);
    Show(bullet, false);
    co_await engine::Seconds{kExplosionTime};
    Show(explosion, false);
    lookTweener = {};
    // Set last, so the rocket is not marked free while its explosion is still showing.
    isFree = true;
}

void RocketTowerProjectile::StopLoop() {
    if (!looping_) return;
    // The flag gives one stop for one start, however many of Explode, OnDisable and OnDestroy end
    // up here.
    looping_ = false;
    Loop(false);
}

void RocketTowerProjectile::Unsubscribe() {
    if (ITarget* t = subscribedTo_.get()) t->RemoveDieStartEvent({this, &RocketTowerProjectile::OnTargetDie});
    subscribedTo_ = nullptr;
}

void RocketTowerProjectile::OnDisable() {
    // A rocket switched off or destroyed in flight never explodes: its loop ends here.
    StopLoop();
}

void RocketTowerProjectile::OnDestroy() {
    Unsubscribe();
    StopLoop();
}

} // namespace game
