/*
 * Turns an attack into a shell flight and a delayed hit. OnAttackEvent queues the hit callback,
 * fixes the apex and landing point in points and starts the turn. When the turn ends,
 * OnAttackAligned calls Shoot, which takes the oldest callback and sends a reusable shell along
 * those points. Since points holds one attack at a time, a new attack first has to finish the
 * previous turn.
 */
#include "visuals/MortarTowerVisual.h"

#include <cmath>

#include "core/AudioManager.h"
#include "engine/tween/Tweening.h"
#include "visuals/TowerKindParts.h"

namespace game {

using namespace tower_parts;

void MortarTowerVisual::Start() {
    TowerVisual::Start();
    const engine::Vector3 muzzle = AttackPoint2 ? AttackPoint2->position() : transform()->position();
    const engine::Vector3 mouth = AttackPoint ? AttackPoint->position() : transform()->position();
    distance = engine::Vector3::Distance(muzzle, mouth);
    engine::GameObject* flash = CopyFor(MuzzleFlashPrefab, myElement, AttackPoint2.get(), "muzzle flash");
    flash->transform().SetPosition(muzzle);
    if (AttackPoint2) flash->transform().SetRotation(AttackPoint2->rotation());
    flash->SetActive(false);
    ActiveMuzzleFlash = flash;
}

// Falls in a straight line with distance, held between the two limits. With H0 = 60 and k = 2, a
// target at 10 gets 40 degrees, one at 2 is cut from 56 to 50, and one at 30 is raised from 0 to
// 10.
float MortarTowerVisual::PitchFor(float d) const { return engine::Mathf::Clamp(H0 - k * d, kMinPitch, kMaxPitch); }

void MortarTowerVisual::OnAttackEvent(IAttacker* /*gun*/, engine::Vector3 point, ITarget* target,
                                      const HitCallback& callback) {
    // The earlier shot goes now, along the path its own attack computed.
    if (lookTweener.IsActive()) lookTweener.Complete();
    // Hidden after the completion above, because that shot may have just switched the flash on.
    SetShown(ActiveMuzzleFlash, false);
    mTarget = target;
    OnAttackConnectedQueue.push_back(callback);

    const engine::Vector3 tower = transform()->position();
    const engine::Vector3 goal = target ? target->GlobalPosition() : point;
    const float d = engine::Vector3::Distance(tower, goal);
    const float a = PitchFor(d);
    const float rad = a * engine::Mathf::Deg2Rad;
    // Two thirds of the way to the target: on level ground with d = 12 the apex stands 8 units
    // out.
    const engine::Vector3 ahead = tower + (goal - tower) * (2.0f / 3.0f);
    const float mouthY = AttackPoint ? AttackPoint->position().y : tower.y;
    points[1] = engine::Vector3(ahead.x, tower.y + mouthY + std::sin(rad) * distance + std::tan(rad) * d * 2.0f / 3.0f,
                                ahead.z);
    points[2] = target ? AimPoint(*target) : point;

    // points[1] and points[2] must be set by now: without a turning part the shot goes off inside
    // this call, and Shoot reads both.
    if (engine::Transform* turning = MoveTower.get()) {
        lookTweener = engine::Tweening::LookAt(*turning, goal, kTurnSpeed, engine::AxisConstraint::Y)
                          .SetSpeedBased()
                          .OnComplete([this] { OnAttackAligned(); });
    } else {
        OnAttackAligned();
    }
    if (engine::Transform* barrel = MoveGun.get())
        engine::Tweening::LocalRotate(*barrel, engine::Vector3(-a, 0, 0), kTurnSpeed).SetSpeedBased();
}

void MortarTowerVisual::OnAttackAligned() {
    Shoot();
    if (engine::Animator* animator = MyAnimator.get()) animator->SetTrigger(AttackTrigger);
}

void MortarTowerVisual::Shoot() {
    SetShown(ActiveMuzzleFlash, true);
    if (projectileCounter > static_cast<int>(Projectiles.size())) projectileCounter = 0;
    const size_t slot = static_cast<size_t>(projectileCounter);
    // A slot serves again only when its shell and explosion both exist and are hidden. Otherwise a
    // new pair goes in at the same index of both lists, which keeps them matched: with two pairs
    // and slot 1 still flying, the new pair becomes 1 and the busy one moves to 2.
    if (Projectiles.empty() || slot >= Projectiles.size() || !Projectiles[slot] || IsShown(Projectiles[slot]) ||
        !Explosions[slot] || IsShown(Explosions[slot])) {
        // Looked up only here: the search walks every object, and most shots reuse a shell.
        engine::GameObject* map = engine::GameObject::Find("UnitsMap");
        engine::Transform* parent = map ? &map->transform() : nullptr;
        engine::GameObject* shell = CopyFor(ProjectilePrefab, myElement, parent, "shell");
        if (AttackPoint) {
            shell->transform().SetPosition(AttackPoint->position());
            shell->transform().SetRotation(AttackPoint->rotation());
        }
        engine::GameObject* blast = CopyFor(ExplosionPrefab, myElement, parent, "explosion");
        blast->SetActive(false);
        Projectiles.insert(Projectiles.begin() + slot, engine::Ref<engine::GameObject>(shell));
        Explosions.insert(Explosions.begin() + slot, engine::Ref<engine::GameObject>(blast));
    }

    engine::GameObject* shell = Projectiles[slot].get();
    engine::GameObject* blast = Explosions[slot].get();
    const engine::Vector3 muzzle = AttackPoint2 ? AttackPoint2->position() : transform()->position();
    shell->transform().SetPosition(muzzle);
    if (AttackPoint2) shell->transform().SetRotation(AttackPoint2->rotation());
    shell->SetActive(true);
    points[0] = muzzle;

    HitCallback land;
    if (!OnAttackConnectedQueue.empty()) {
        land = std::move(OnAttackConnectedQueue.front());
        OnAttackConnectedQueue.pop_front();
    }
    blast->transform().SetPosition(points[2]);
    PlaySound(AudioManager::MortarShot);

    engine::Ref<engine::GameObject> shellRef = shell, blastRef = blast;
    engine::Sequence flight = engine::Tweening::NewSequence();
    flight.Append(engine::Tweening::Path(shell->transform(), {points[1], points[2]}, duration)
                      .SetEase(engine::Ease::OutQuad));
    // The landing point is copied because the next attack overwrites points while this shell may
    // still be flying; the refs let either object vanish in the meantime.
    flight.AppendCallback([blastRef, land, landing = points[2]] {
        PlaySound(AudioManager::MortarExplosion);
        engine::GameObject* b = blastRef.get();
        if (b) b->SetActive(true);
        if (land) land(0, 1, b ? b->transform().position() : landing);
    });
    // With a duration of 1 the hit comes at 1 second, the shell hides at 1.5 and the explosion at
    // 3.5; only then can the pair be reused.
    flight.AppendInterval(ProjectileDeactivationDelay);
    flight.AppendCallback([shellRef] { SetShown(shellRef, false); });
    flight.AppendInterval(ExplosionDeactivateDelay);
    flight.AppendCallback([blastRef] { SetShown(blastRef, false); });

    projectileCounter = projectileCounter < static_cast<int>(Projectiles.size()) - 1 ? projectileCounter + 1 : 0;
}

} // namespace game
