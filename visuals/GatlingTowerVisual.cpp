/*
 * Each attack queues its hit callback and starts a turn of MoveTower; when a turn completes,
 * OnAttackAligned lands the oldest queued hit, so hits and turns must stay paired one to one.
 * Alignment also fires the animator trigger, and animation events come back through
 * OnAnimationEvent to place muzzle flashes and impact bursts. Tracers and bursts are reused from
 * lists walked by bulletCount and impactCount, while flashes are picked by the event's index.
 * Gaining an area swaps the model, which first completes the turns still running.
 */
#include "visuals/GatlingTowerVisual.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Random.h"
#include "visuals/GatlingData.h"
#include "visuals/TowerKindParts.h"

namespace game {

using namespace tower_parts;

void GatlingTowerVisual::Start() {
    TowerVisual::Start();
    engine::GameObject* flash = CopyFor(ExplosionPrefabs, myElement, transform(), "muzzle flash");
    flash->SetActive(false);
    ActiveExplosion = {engine::Ref<engine::GameObject>(flash)};
    engine::GameObject* bullet = CopyFor(BulletPrefab, myElement, transform(), "tracer");
    bullet->SetActive(false);
    ActiveBullet = {engine::Ref<engine::GameObject>(bullet)};
    // The tower's level-1 event may have come before this view subscribed: a gatling that starts
    // with an area is the splash gatling from its first frame.
    if (AOE > 0) BecomeSplashGatling();
}

void GatlingTowerVisual::SetNewModel(const engine::GameObject& modelTemplate) {
    // The swap destroys the part the turns act on; a turn that died unfinished would leave its
    // hit queued and every later hit one turn late, so the turns land now.
    std::vector<engine::Tween> running;
    // The handles move to a local list first, so the loop stays valid even if a landing hit leads
    // to a new attack that edits turns_.
    running.swap(turns_);
    for (const engine::Tween& turn : running)
        if (turn.IsActive()) turn.Complete();

    TowerVisual::SetNewModel(modelTemplate);
    // A model without GatlingData leaves the flash origins, LookPoint and trigger as they were.
    if (GatlingData* data = CurrentModel ? CurrentModel->GetComponent<GatlingData>() : nullptr) {
        originExplosion = data->originExplosion;
        LookPoint = data->LookPoint;
        CurrentTrigger = data->AttackTrigger;
        if (engine::Animator* animator = MyAnimator.get()) animator->avatar = data->MyAvatar;
    }
    // The list only grows: with one flash from Start and three origins, two copies are added, and
    // a later model with fewer origins leaves the surplus unused.
    while (ActiveExplosion.size() < originExplosion.size()) {
        engine::GameObject* flash = CopyFor(ExplosionPrefabs, myElement, transform(), "muzzle flash");
        flash->SetActive(false);
        ActiveExplosion.emplace_back(flash);
    }
}

void GatlingTowerVisual::OnLevelUpEvent() {
    // The area is remembered from before the base call so that only the step from no area to some
    // area swaps the model; later level-ups keep it.
    const float before = AOE;
    TowerVisual::OnLevelUpEvent();
    if (before <= 0 && AOE > 0) BecomeSplashGatling();
}

void GatlingTowerVisual::BecomeSplashGatling() {
    if (const engine::GameObject* splash = SplashGatling.get()) SetNewModel(*splash);
    else engine::Log::Error("no SplashGatling");
    // The bursts are filled up to ImpactsCount even when the splash model is absent, and a second
    // call adds none.
    while (ImpactExplosion.size() < static_cast<size_t>(ImpactsCount)) {
        engine::GameObject* impact = CopyFor(ImpactsPrefabs, myElement, transform(), "impact burst");
        impact->SetActive(false);
        ImpactExplosion.emplace_back(impact);
    }
}

void GatlingTowerVisual::OnAttackEvent(IAttacker* /*gun*/, engine::Vector3 point, ITarget* target,
                                       const HitCallback& callback) {
    mTarget = target;
    for (const auto& flash : ActiveExplosion) SetShown(flash, false);
    // The callback is queued before any turn starts, because without a turning part
    // OnAttackAligned runs right below and must find it.
    OnAttackConnectedQueue.push_back(callback);

    const engine::Vector3 aim = target ? AimPoint(*target) : point;
    const engine::Vector3 from = LookPoint ? LookPoint->position() : transform()->position();
    engine::Vector3 goal = engine::Vector3::zero();
    // An aim on top of the barrel's point gives no direction to look along, so the goal stays at
    // zero rotation.
    if ((aim - from).sqrMagnitude() > 1e-10f)
        goal = engine::Quaternion::LookRotation(aim - from, engine::Vector3::up()).eulerAngles();
    // Euler angles run from 0 to 360, so an upward tilt reads as a large number: 350 becomes -10
    // and passes the clamp, while 330 becomes -30 and is held at -20.
    float pitch = goal.x > 180 ? goal.x - 360 : goal.x;
    pitch = engine::Mathf::Clamp(pitch, -maxAngle, maxAngle);

    for (const auto& impact : ImpactExplosion) SetShown(impact, false);

    engine::Transform* turning = MoveTower.get();
    if (!turning) {
        OnAttackAligned();
        return;
    }
    // Finished handles are dropped here, which keeps the list from growing with every shot.
    turns_.erase(std::remove_if(turns_.begin(), turns_.end(), [](const engine::Tween& t) { return !t.IsActive(); }),
                 turns_.end());
    // Earlier turns are not killed, since each completion is what lands a queued hit. Being speed
    // based, a turn of 125 degrees takes half a second.
    lookTweener = engine::Tweening::Rotate(*turning, engine::Vector3(pitch, goal.y, goal.z), kTurnSpeed)
                      .SetSpeedBased()
                      .OnComplete([this] { OnAttackAligned(); });
    turns_.push_back(lookTweener);
}

void GatlingTowerVisual::OnAttackAligned() {
    if (!OnAttackConnectedQueue.empty()) {
        // The callback is taken off the queue before it runs, so a hit that sets off another
        // attack finds the queue already in order.
        HitCallback land = std::move(OnAttackConnectedQueue.front());
        OnAttackConnectedQueue.pop_front();
        if (land) land(0, 1, engine::Vector3::zero());
    }
    PlaySound(AudioManager::SimpleShoot);
    // A gun with an area flies no tracer. The tracer aims at the latest target, which may differ
    // from the one the landed hit was queued for.
    if (AOE == 0) {
        if (ITarget* target = mTarget.get()) FlyTracer(AimPoint(*target));
    }
    if (engine::Animator* animator = MyAnimator.get()) animator->SetTrigger(CurrentTrigger);
}

void GatlingTowerVisual::FlyTracer(engine::Vector3 aim) {
    if (ActiveBullet.empty() || bulletCount >= static_cast<int>(ActiveBullet.size())) bulletCount = 0;
    // When the slot's tracer is still flying or has been destroyed, a fresh one is inserted in
    // front of it. With one busy tracer at index 0 the list becomes fresh, busy, and bulletCount
    // moves on to 1.
    if (ActiveBullet.empty() || IsShown(ActiveBullet[bulletCount]) || !ActiveBullet[bulletCount]) {
        engine::GameObject* fresh = CopyFor(BulletPrefab, myElement, transform(), "tracer");
        ActiveBullet.insert(ActiveBullet.begin() + bulletCount, engine::Ref<engine::GameObject>(fresh));
    }
    engine::GameObject* bullet = ActiveBullet[bulletCount].get();
    bullet->transform().SetPosition(AttackPoint ? AttackPoint->position() : transform()->position());
    const engine::Vector3 dir = aim - bullet->transform().position();
    if (dir.sqrMagnitude() > 1e-10f) bullet->transform().SetRotation(engine::Quaternion::LookRotation(dir));
    bullet->SetActive(true);
    // The completion holds a Ref, so a tracer destroyed in flight is simply skipped.
    engine::Ref<engine::GameObject> flying = bullet;
    engine::Tweening::Move(bullet->transform(), aim, kBulletSpeed).SetSpeedBased().OnComplete([flying] {
        if (engine::GameObject* b = flying.get()) b->SetActive(false);
    });
    bulletCount = (bulletCount + 1) % static_cast<int>(ActiveBullet.size());
}

void GatlingTowerVisual::instantiateExplosion(int i) {
    // The index comes from an animation event, so one without both a flash and an origin is
    // ignored.
    if (i < 0 || static_cast<size_t>(i) >= ActiveExplosion.size() || static_cast<size_t>(i) >= originExplosion.size())
        return;
    engine::GameObject* flash = ActiveExplosion[i].get();
    const engine::GameObject* origin = originExplosion[i].get();
    if (!flash || !origin) return;
    flash->transform().SetPosition(origin->transform().position());
    flash->transform().SetRotation(origin->transform().rotation());
    flash->SetActive(true);
}

void GatlingTowerVisual::OnAnimationEvent(const std::string& name, int intArg) {
    // Other event names are ignored; the bullet case methods have empty bodies, so their events
    // need no branch.
    if (name == "instantiateExplosion") instantiateExplosion(intArg);
    else if (name == "ShowImpact") ShowImpact();
}

void GatlingTowerVisual::ShowImpact() {
    ITarget* target = mTarget.get();
    if (!target || ImpactExplosion.empty()) return;
    const engine::Vector3 aim = AimPoint(*target);
    for (int n = 0; n < 2; ++n) {
        // Each event places up to two bursts at random around the target; an area of 2 scatters
        // them within 2.2 units.
        const engine::Vector2 r = engine::Random::insideUnitCircle() * (AOE * kScatter);
        engine::NavMeshHit hit;
        if (impactCount >= static_cast<int>(ImpactExplosion.size())) impactCount = 0;
        // A point with no walkable mesh within distanceToScatter shows no burst, yet the index
        // below still advances.
        if (engine::NavMesh::SamplePosition(aim + engine::Vector3(r.x, 0, r.y), hit, distanceToScatter,
                                            kWalkableArea)) {
            if (engine::GameObject* impact = ImpactExplosion[impactCount].get()) {
                // Switching off first makes the next line a real activation even if this burst is
                // still shown from an earlier round.
                impact->SetActive(false);
                // The mesh supplies only the ground coordinates; the height stays that of the aim
                // point.
                impact->transform().SetPosition(engine::Vector3(hit.position.x, aim.y, hit.position.z));
                impact->SetActive(true);
            }
        }
        impactCount = (impactCount + 1) % static_cast<int>(ImpactExplosion.size());
    }
}

} // namespace game
