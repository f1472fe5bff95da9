/*
 * An attack lands its hit at once and sets shotDuration, the time the beam stays up. Update counts
 * it down while the target is in reach, redrawing the beam and turning the tower, and otherwise
 * hides the beam and ends the loop sound. drawShoot records that the sound is running, so each
 * start is matched by one stop. With an area, BecomeDish replaces the model and the end effect,
 * and the beam comes down from above the target.
 */
#include "visuals/LaserTowerVisual.h"

#include "engine/loop/Time.h"
#include "visuals/TowerKindParts.h"

namespace game {

using namespace tower_parts;

IAttackerInfo* LaserTowerVisual::FirstGun() {
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get());
    // Null, for a base of another type or one without guns, makes Update treat the shot as over.
    if (!info) return nullptr;
    std::vector<IAttackerInfo*> guns = info->MyAttackers();
    return guns.empty() ? nullptr : guns.front();
}

void LaserTowerVisual::Start() {
    TowerVisual::Start();
    engine::GameObject* glow = CopyFor(LaserStart, myElement, AttackPoint.get(), "LaserStart");
    glow->transform().SetLocalPosition(engine::Vector3::zero());
    glow->transform().SetLocalRotation(engine::Quaternion::identity());
    ActiveLaserStart = glow;
    ActiveLaserEnd = CopyFor(LaserEnd, myElement, transform(), "LaserEnd");
    engine::GameObject* beam = CopyFor(LaserRender, myElement, transform(), "LaserRender");
    lineRender = beam->GetComponent<engine::LineRenderer>();
    // A template without a line renderer gets one added, so DrawShot has a line to set.
    if (!lineRender) lineRender = beam->AddComponent<engine::LineRenderer>();
    ShowBeam(false);
    // The tower's level-1 event may have come before this view subscribed: a laser that starts
    // with an area is a dish from its first frame.
    if (AOE > 0) {
        BecomeDish();
        // The scale is set after BecomeDish because that call replaces ActiveLaserEnd with a new
        // object.
        if (engine::GameObject* end = ActiveLaserEnd.get()) end->transform().SetLocalScale(engine::Vector3(AOE, AOE, AOE));
    }
}

void LaserTowerVisual::ShowBeam(bool show) {
    SetShown(ActiveLaserStart, show);
    SetShown(ActiveLaserEnd, show);
    if (engine::LineRenderer* line = lineRender.get()) line->gameObject()->SetActive(show);
}

void LaserTowerVisual::StopLoopSound() {
    PlayLoopSound(kLoopSound, false);
    drawShoot = false;
}

void LaserTowerVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 /*point*/, ITarget* target,
                                     const HitCallback& callback) {
    mTarget = target;
    shotDuration = gun ? gun->AttackDelay() : 0;
    // The beam reaches at once: the hit lands before the tower's own attack-start hooks run.
    callback(0, 1, engine::Vector3::zero());
    ShowBeam(true);
}

void LaserTowerVisual::Update() {
    if (shotDuration > 0) {
        if (drawShoot && tempTarget != mTarget) {
            tempTarget = mTarget;
            // Stopping clears drawShoot, so DrawShot below starts the loop afresh for the new
            // target.
            StopLoopSound();
        }
        ITarget* target = mTarget.get();
        IAttackerInfo* gun = FirstGun();
        IBaseInfo* tower = MyBaseInfo();
        // Reach is measured between the two global positions, with BreakRange added to the gun's
        // own range.
        if (target && gun && tower &&
            engine::Vector3::Distance(target->GlobalPosition(), tower->GlobalPosition()) <=
                gun->MaxRange() + BreakRange) {
            DrawShot();
            if (engine::Transform* turning = MoveTower.get()) FaceFlat(*turning, target->GlobalPosition());
            shotDuration -= engine::Time::deltaTime();
            return;
        }
    }
    if (drawShoot) {
        tempTarget = nullptr;
        StopLoopSound();
    }
    ShowBeam(false);
}

void LaserTowerVisual::OnDestroy() {
    // No Update follows to stop the loop sound, so it has to end here.
    if (drawShoot) StopLoopSound();
    TowerVisual::OnDestroy();
}

void LaserTowerVisual::PlaySound() {
    // DrawShot calls this on every frame of the beam; the flag lets the loop start just once.
    if (drawShoot) return;
    drawShoot = true;
    PlayLoopSound(kLoopSound, true);
}

void LaserTowerVisual::DrawShot() {
    PlaySound();
    ITarget* target = mTarget.get();
    engine::LineRenderer* line = lineRender.get();
    if (!target || !line) return;
    const engine::Vector3 aim = AimPoint(*target);
    // With an area the beam is a vertical line from kSkyHeight above the aim point; otherwise it
    // starts at the muzzle, or at the view when there is none.
    engine::Vector3 from = aim + engine::Vector3(0, kSkyHeight, 0);
    if (AOE <= 0) from = AttackPoint ? AttackPoint->position() : transform()->position();
    line->SetPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, aim);
    if (engine::GameObject* end = ActiveLaserEnd.get()) end->transform().SetPosition(aim);
}

void LaserTowerVisual::OnLevelUpEvent() {
    const float before = AOE;
    TowerVisual::OnLevelUpEvent();
    if (AOE <= 0) return;
    // The swap happens only on gaining the first area, while the end effect is rescaled on each
    // level-up that has one.
    if (before <= 0) BecomeDish();
    if (engine::GameObject* end = ActiveLaserEnd.get()) end->transform().SetLocalScale(engine::Vector3(AOE, AOE, AOE));
}

void LaserTowerVisual::BecomeDish() {
    // The glow moves to the view first so that it outlives the old model.
    if (engine::GameObject* glow = ActiveLaserStart.get()) glow->transform().SetParent(transform(), false);
    if (engine::GameObject* end = ActiveLaserEnd.get()) engine::Destroy(end);
    // The tower's element is preferred, with the view's own as fallback when there is no tower.
    const ElementType element = MyTower() ? MyTower()->MyElement() : myElement;
    engine::GameObject* strike = CopyFor(LaserDestruction, element, transform(), "LaserDestruction");
    strike->transform().SetRotation(engine::Quaternion::identity());
    ActiveLaserEnd = strike;
    if (const engine::GameObject* dish = RadarDishModel.get()) SetNewModel(*dish);
    else engine::Log::Error("no RadarDishModel");
    if (engine::GameObject* glow = ActiveLaserStart.get()) {
        // AttackPoint is read again after the swap, and the local reset puts the glow exactly on
        // it.
        glow->transform().SetParent(AttackPoint.get(), false);
        glow->transform().SetLocalPosition(engine::Vector3::zero());
        glow->transform().SetLocalRotation(engine::Quaternion::identity());
    }
    // The new strike effect stays hidden until the next attack shows the beam.
    ShowBeam(false);
}

} // namespace game
