#pragma once
// Small components that keep values readable in the battle scene: the charge
// gauge's percentage, objects turned like the battle camera, and objects that
// follow another from the start of the battle on.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/util/Math.h"

namespace game {

// The percentage text of a tower's charge gauge.
class ChargeVisual : public engine::Component {
public:
    engine::Ref<engine::TextMesh> text;

    // The percentage truncated toward zero, then "%".
    void SetText(float persent);

    template <class V> void Fields(V& v) { v("text", text); }
};

// Keeps its object at a fixed world offset from its parent, turned like the battle camera,
// after all per-frame work.
class MaintainRotation : public engine::Component {
public:
    // The battle camera; set by the wave driver once per battle scene.
    static engine::Ref<engine::Transform> cameraObj;

    engine::Vector3 MRotation; // degrees added to the camera's angles
    engine::Vector3 MOffset;   // world offset from the parent

    void LateUpdate() override;

    template <class V> void Fields(V& v) {
        v("MRotation", MRotation);
        v("MOffset", MOffset);
    }
};

// Puts Target at Goal every frame once the battle has started.
class MoveObjectScript : public engine::Component {
public:
    engine::Ref<engine::Transform> Goal;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Animator> anim;
    bool isStart = false;

    // "game_start": follow from now on.
    void StartGame();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("Goal", Goal);
        v("Target", Target);
        v("anim", anim);
    }

private:
    bool listening_ = false;
};

} // namespace game
