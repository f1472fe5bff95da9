/*
 * Writes the charge percentage, holds objects at the battle camera's angle, and makes one object
 * follow another once the battle has started. Both followers work in LateUpdate, so they read
 * positions after the frame's normal updates have moved things.
 */
#include "visuals/WorldLabels.h"

#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace game {

// Since the fraction is cut off, 99.9 shows as "99%" and "100%" appears only from a full 100.
void ChargeVisual::SetText(float persent) {
    if (engine::TextMesh* t = text.get()) t->text = std::to_string(static_cast<long long>(std::trunc(persent))) + "%";
}

// One reference shared by all instances; while it is empty, LateUpdate leaves their objects as
// they are.
engine::Ref<engine::Transform> MaintainRotation::cameraObj;

void MaintainRotation::LateUpdate() {
    engine::Transform* cam = cameraObj.get();
    if (!cam) return;
    engine::Vector3 angles = cam->eulerAngles();
    // fmod keeps the sign, so negative angles need the extra turn: -30 becomes 330, and 370
    // becomes 10.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    angles = engine::Vector3(wrap(angles.x), wrap(angles.y), wrap(angles.z));
    transform()->SetRotation(engine::Quaternion::Euler(angles + MRotation));
    const engine::Transform* parent = transform()->parent();
    // Without a parent the offset counts from the world origin.
    transform()->SetPosition((parent ? parent->position() : engine::Vector3::zero()) + MOffset);
}

void MoveObjectScript::Awake() {
    Messenger<>::AddListener(GameEvents::GAME_STAR, {this, &MoveObjectScript::StartGame});
    listening_ = true;
    // The follower never carves the navigation mesh.
    if (engine::Transform* t = Target.get()) {
        if (auto* obstacle = t->gameObject()->GetComponent<engine::NavMeshObstacle>()) engine::Destroy(obstacle);
    }
}

void MoveObjectScript::StartGame() {
    isStart = true;
    if (engine::Animator* a = anim.get()) a->SetEnabled(true);
}

void MoveObjectScript::LateUpdate() {
    if (!isStart) return;
    engine::Transform* target = Target.get();
    engine::Transform* goal = Goal.get();
    if (!target || !goal) return;
    // The limit is on the squared distance, so gaps under 0.00001 units cause no write.
    if ((target->position() - goal->position()).sqrMagnitude() >= 1e-10f) target->SetPosition(goal->position());
}

void MoveObjectScript::OnDestroy() {
    // The flag keeps the removal paired with the listener added in Awake.
    if (listening_) Messenger<>::RemoveListener(GameEvents::GAME_STAR, {this, &MoveObjectScript::StartGame});
    listening_ = false;
}

} // namespace game
