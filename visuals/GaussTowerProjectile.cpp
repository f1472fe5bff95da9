/*
 * Init stores the shot and starts Fly, which puts the body at the start, shows it a frame later
 * and sends it off a frame after that. Arrival starts SetFreeAndDamage, which lands the hit, shows
 * a burst if there is an area, and after a rest hides the body and frees the slug. The routines
 * control the line only through drawShoot, which Update applies to the renderer.
 */
#include "visuals/GaussTowerProjectile.h"

#include "engine/tween/Tweening.h"

namespace game {

void GaussTowerProjectile::Init(engine::Vector3 finishPosition, ElementType element, engine::Vector3 startPosition,
                                HitCallback onTargetHitAction, float aoe, float attackTimeValue) {
    isActiv = true;
    if (firstInit) {
        std::shared_ptr<engine::Material> material;
        switch (element) {
        case ElementType::None: material = noneLineMaterial, currProject = none, AOEEFfect = AOEEFfectNone; break;
        case ElementType::Fire: material = fireLineMaterial, currProject = fire, AOEEFfect = AOEEFfectFire; break;
        case ElementType::Water: material = waterLineMaterial, currProject = water, AOEEFfect = AOEEFfectWater; break;
        case ElementType::Air: material = airLineMaterial, currProject = air, AOEEFfect = AOEEFfectAir; break;
        case ElementType::Earth: material = earthLineMaterial, currProject = earth, AOEEFfect = AOEEFfectEarth; break;
        }
        if (lr && material) lr->SetSharedMaterial(material);
        firstInit = false;
    }
    finishLine = targetPosition = finishPosition;
    startLine = startPosition;
    AOE = aoe;
    attackTime = attackTimeValue;
    transform()->SetPosition(startPosition);
    OnTargetHitAction = std::move(onTargetHitAction);
    isFree = false;
    StartRoutine(Fly());
}

engine::Transform& GaussTowerProjectile::Body() const {
    if (engine::GameObject* body = currProject.get()) return body->transform();
    return *transform();
}

engine::Routine GaussTowerProjectile::Fly() {
    // The body may still be at the goal of the previous shot, so it is moved back before it is
    // shown.
    Body().SetPosition(startLine);
    co_await engine::NextFrame{};
    if (currProject) currProject->SetActive(true);
    co_await engine::NextFrame{};
    drawShoot = true;
    engine::Ref<GaussTowerProjectile> self(this);
    // The speed-based flight covers 100 units in half a second. The link and the Ref keep the
    // completion from touching a destroyed slug.
    engine::Tweening::Move(Body(), finishLine, kSpeed).SetSpeedBased().SetLink(*this).OnComplete([self] {
        if (self) self->StartRoutine(self->SetFreeAndDamage());
    });
}

engine::Routine GaussTowerProjectile::SetFreeAndDamage() {
    if (OnTargetHitAction) {
        HitCallback hit = OnTargetHitAction; // the hit may launch this slug again
        hit(0, 1, engine::Vector3::zero());
    }
    if (AOE > 0) {
        if (engine::GameObject* burst = AOEEFfect.get()) {
            burst->transform().SetLocalScale(engine::Vector3::one() * AOE);
            burst->transform().SetPosition(Body().position());
            burst->SetActive(true);
        }
        // Waiting for the end of the frame keeps the line drawn through the frame of arrival.
        co_await engine::EndOfFrame{};
        drawShoot = false;
        // The burst stays for two thirds of the attack delay, so a delay of 1.5 gives 1 second;
        // without an area the rest is the fixed kRestTime.
        co_await engine::Seconds{attackTime * 2.0f / 3.0f};
        if (currProject) currProject->SetActive(false);
        if (AOEEFfect) AOEEFfect->SetActive(false);
        OnTargetHitAction = nullptr;
        isFree = true;
    } else {
        drawShoot = false;
        co_await engine::Seconds{kRestTime};
        if (currProject) currProject->SetActive(false);
        OnTargetHitAction = nullptr;
        isActiv = false;
        isFree = true;
    }
}

void GaussTowerProjectile::Update() {
    engine::LineRenderer* line = lr.get();
    if (!line) return;
    if (line->enabled() != drawShoot) line->SetEnabled(drawShoot);
    if (!drawShoot) return;
    // The renderer needs two points before both indexes below can be set.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, startLine);
    line->SetPosition(1, finishLine);
}

} // namespace game
