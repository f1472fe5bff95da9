/*
 * Plays a lightning shot and applies its hit. OnAttackEvent queues the hit callback and starts
 * ShowNewLightShoot, which places the line, waits for the end of the frame, then takes the oldest
 * callback from the queue and runs it. While the line is shown, Update keeps its far end on the
 * target stored in pos and scrolls its texture. SetUpEffects has to run first, because it makes
 * the ball, decoration and burst of the current element that the other methods move and switch.
 */
#include "visuals/DisruptorTowerVisual.h"

#include "core/AudioManager.h"
#include "engine/loop/Time.h"
#include "engine/tween/Tweening.h"
#include "visuals/TowerKindParts.h"

namespace game {

using namespace tower_parts;

namespace {

// The line's own material; one is made for a line that has none.
std::shared_ptr<engine::Material> OwnMaterial(engine::LineRenderer& line) {
    // Gives the line a material first, so callers can use the result without a null check.
    if (!line.sharedMaterial()) line.SetSharedMaterial(std::make_shared<engine::Material>("lightning"));
    return line.material();
}

} // namespace

void DisruptorTowerVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 /*point*/, ITarget* target,
                                         const HitCallback& callback) {
    // Queued before the routine starts, since the routine pops one entry per shot; shots
    // overlapping in time land in firing order.
    OnAttackConnectedQueue.push_back(callback);
    if (engine::Transform* ball = LightningBall.get()) {
        // The ball shrinks to nothing at the tower's base, so the tweens started below always grow
        // it from zero.
        ball->SetLocalScale(engine::Vector3::zero());
        ball->SetLocalPosition(engine::Vector3::zero());
    }
    StartRoutine(ShowNewLightShoot(gun, target));
    RestartLightningBall(gun ? gun->AttackDelay() : 0);
}

// Height takes half the given time and size all of it. With a delay of 2 seconds the ball is at
// 5.54 after 1 second and reaches scale 1.3 after 2, when the next shot is due.
void DisruptorTowerVisual::RestartLightningBall(float time) {
    engine::Transform* ball = LightningBall.get();
    if (!ball) return;
    engine::Tweening::LocalMoveY(*ball, kBallHeight, time / 2);
    engine::Tweening::Scale(*ball, kBallScale, time);
}

// Both parameters are handles held by value, because the routine outlives the call and either
// object may be gone after a wait.
engine::Routine DisruptorTowerVisual::ShowNewLightShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target) {
    pos = target;
    if (engine::LineRenderer* line = lightning.get(); line && target) {
        line->SetPositionCount(2);
        line->SetPosition(0, AttackPoint ? AttackPoint->position() : transform()->position());
        line->SetPosition(1, AimPoint(*target));
        line->gameObject()->SetActive(true);
    }
    if (engine::GameObject* burst = lightningExplosion.get(); burst && target)
        burst->transform().SetPosition(AimPoint(*target));
    co_await engine::EndOfFrame{};

    // A tower without an area still gets a half-size burst: AOE 0 gives 0.5, AOE 2 gives 2.
    const float scale = AOE > 0 ? AOE : 0.5f;
    if (engine::GameObject* burst = lightningExplosion.get())
        burst->transform().SetLocalScale(engine::Vector3(scale, scale, scale));
    mTarget = target;
    drawShoot = true;
    PlaySound(AOE > 0 ? AudioManager::LighningShootAOE : AudioManager::LighningShoot);
    if (!OnAttackConnectedQueue.empty()) {
        // Moved out and popped before it is called, so the queue is already consistent if the hit
        // leads to another attack.
        HitCallback land = std::move(OnAttackConnectedQueue.front());
        OnAttackConnectedQueue.pop_front();
        if (land) land(0, 1, engine::Vector3::zero());
    }
    co_await engine::Seconds{kLineOffTime};

    SetShown(lightningExplosion, true);
    if (engine::LineRenderer* line = lightning.get()) line->gameObject()->SetActive(false);
    drawShoot = false;
    IAttacker* g = gun.get();
    // With an attack delay of 1 second the line goes off at 0.1 and the burst at about 0.6, before
    // the next shot.
    co_await engine::Seconds{g ? g->AttackDelay() / 2 : 0.0f};

    SetShown(lightningExplosion, false);
}

void DisruptorTowerVisual::Update() {
    engine::LineRenderer* line = lightning.get();
    if (!line || !line->gameObject()->activeInHierarchy()) return;
    if (ITarget* target = pos.get()) {
        if (engine::Transform* turning = MoveTower.get()) FaceFlat(*turning, target->GlobalPosition());
        if (line->positionCount() < 2) line->SetPositionCount(2);
        // Only the far end follows the target; the start stays where the shot placed it.
        line->SetPosition(line->positionCount() - 1, AimPoint(*target));
    }
    const float length = engine::Vector3::Distance(line->GetPosition(0), line->GetPosition(line->positionCount() - 1));
    std::shared_ptr<engine::Material> material = OwnMaterial(*line);
    material->SetMainTextureScale(engine::Vector2(length / kTextureLength, 1));
    material->SetMainTextureOffset(material->mainTextureOffset() -
                                   engine::Vector2(kTextureScroll * engine::Time::deltaTime(), 0));
}

void DisruptorTowerVisual::SetUpEffects() {
    struct Row {
        const engine::Ref<engine::GameObject>* ball;
        const engine::Ref<engine::GameObject>* decoration;
        const std::shared_ptr<engine::Texture>* texture;
        const engine::Ref<engine::GameObject>* burst;
    };
    // The plain row is the default and stays in use for ElementType::None.
    Row row{&whiteBall, &WhiteLightning, &NoneLineTexture, &NoneAoeEffect};
    switch (myElement) {
    case ElementType::Air: row = {&airBall, &airLightning, &AirLineTexture, &AirAoeEffect}; break;
    case ElementType::Fire: row = {&fireBall, &fireLightning, &FireLineTexture, &FireAoeEffect}; break;
    case ElementType::Water: row = {&waterBall, &waterLightning, &WaterLineTexture, &WaterAoeEffect}; break;
    case ElementType::Earth: row = {&earthBall, &earthLightning, &EarthLineTexture, &EarthAoeEffect}; break;
    case ElementType::None: break;
    }
    engine::Transform* holder = towerObject ? &towerObject->transform() : transform();
    LightningBall = &CopyOf(*row.ball, holder, "lightning ball")->transform();
    tempLighting = &CopyOf(*row.decoration, holder, "lightning decoration")->transform();
    if (engine::LineRenderer* line = lightning.get()) OwnMaterial(*line)->SetMainTexture(*row.texture);
    lightningExplosion = CopyOf(*row.burst, holder, "lightning burst");

    LightningBall->SetLocalPosition(engine::Vector3(0, 5.4f, 0));
    // Positions here are local to the holder, while the rotations are set directly and not
    // relative to it.
    LightningBall->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    tempLighting->SetLocalPosition(engine::Vector3(0, 1.35f, 0));
    tempLighting->SetRotation(engine::Quaternion::Euler(-90, 180, 0));
    SetShown(lightningExplosion, false);
}

// Hides only the two lasting effects; the line and the burst are switched off by ShowNewLightShoot
// itself.
void DisruptorTowerVisual::DisableEffects() {
    if (engine::Transform* ball = LightningBall.get()) ball->gameObject()->SetActive(false);
    if (engine::Transform* decoration = tempLighting.get()) decoration->gameObject()->SetActive(false);
}

} // namespace game
