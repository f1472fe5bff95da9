/*
 * Spreads one attack over a salvo of pooled rockets. OnAttackEvent stores the target, plays the
 * shot sound and starts ShowShoot, which gathers the targets once and then arms and launches the
 * rockets one by one over several frames. The hits come from the rockets: each carries a copy of
 * the callback and reports its own landing. Objects can vanish between frames, so the routine
 * keeps Refs and resolves them again after a wait.
 */
#include "visuals/RocketTowerVisual.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MyLayers.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "visuals/PooledCopy.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
} // namespace

void RocketTowerVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target,
                                      const HitCallback& callback) {
    // The turn towards the target comes from Update, which reads mTarget, so LookAt is not called
    // here. A shot without a target clears it and the tower keeps its facing.
    mTarget = target;
    if (!target) lastAttackPoint_ = point;
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, AudioManager::SimpleShoot, 0.1f, kQuiet);
    StartRoutine(ShowShoot(gun, target, callback));
}

std::vector<engine::Ref<ITarget>> RocketTowerVisual::TargetsAround(engine::Vector3 center, IAttacker* gun) const {
    std::vector<engine::Ref<ITarget>> found;
    for (const auto& ref :
         engine::Physics::OverlapSphere(center, Radius, MyLayers::UNITS_MASK, engine::QueryTriggerInteraction::Ignore)) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        ITarget* t = c->gameObject()->GetComponent<ITarget>();
        // With no gun nothing passes, the list stays empty and ShowShoot falls back to the
        // attacked unit alone.
        if (t && gun && gun->CanPossiblyAttack(t)) found.emplace_back(t);
    }
    return found;
}

RocketTowerProjectile* RocketTowerVisual::TakeRocket() {
    // The pool grows only when no rocket is free, so finished rockets are used again before a new
    // one is copied.
    RocketTowerProjectile* rocket = FirstFree(rocketsPull, [](const RocketTowerProjectile& r) { return r.isFree; });
    if (!rocket) {
        engine::GameObject* tmpl = rocketPrefab.get();
        if (!tmpl) {
            engine::Log::Error("RocketTowerVisual '", gameObject()->name, "': no rocket template");
            return nullptr;
        }
        rocket = CopyWith<RocketTowerProjectile>(*tmpl, transform(), "RocketTowerVisual '" + gameObject()->name + "'",
                                                 "rocket", "RocketTowerProjectile");
        if (!rocket) return nullptr;
        rocketsPull.emplace_back(rocket);
    }
    rocket->isFree = false;
    return rocket;
}

const engine::Transform& RocketTowerVisual::StartPoint(int i) const {
    // A list shorter than the salvo, or an empty entry, falls back to AttackPoint and then to the
    // tower itself, so the returned reference has an object behind it.
    if (i < static_cast<int>(RoketsStartPoints.size())) {
        if (engine::Transform* p = RoketsStartPoints[i].get()) return *p;
    }
    engine::Log::Warning("RocketTowerVisual '", gameObject()->name, "': no launch point ", i);
    if (engine::Transform* p = AttackPoint.get()) return *p;
    return *transform();
}

engine::Routine RocketTowerVisual::ShowShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target,
                                             HitCallback callback) {
    drawShoot = true;
    ITarget* attacked = target.get();
    const engine::Vector3 center = attacked ? attacked->GlobalPosition() : lastAttackPoint_;
    std::vector<engine::Ref<ITarget>> targets = TargetsAround(center, gun.get());
    // Nothing attackable found around it: the whole salvo goes at the attacked unit.
    if (targets.empty() && attacked) targets.emplace_back(attacked);
    // The test on rocketNum also guards the division below. Six rockets give each a share of 1/6.
    if (targets.empty() || rocketNum <= 0) co_return;
    const float share = 1.0f / static_cast<float>(rocketNum);
    for (int i = 0; i < rocketNum; ++i) {
        engine::Ref<RocketTowerProjectile> rocket = TakeRocket();
        if (RocketTowerProjectile* r = rocket.get()) {
            // Set again for each launch, because a pooled rocket still holds the handler of its
            // former attack. The handler keeps a Ref to the rocket, so a destroyed one reports no
            // hit.
            r->HitTarget = [callback, share, rocket] {
                if (RocketTowerProjectile* self = rocket.get()) callback(0, share, self->transform()->position());
            };
        }
        co_await engine::NextFrame{};
        // Targets are dealt in turn: six rockets on four targets go to 0, 1, 2, 3, 0, 1.
        if (RocketTowerProjectile* r = rocket.get())
            r->Init(targets[i % targets.size()].get(), myElement, StartPoint(i), true);
        co_await engine::Seconds{delayBetweenRockets};
    }
}

void RocketTowerVisual::Update() { FaceTargetFlat(); }

} // namespace game
