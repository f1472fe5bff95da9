#pragma once
// Pans the battle camera over the level while the player drags one finger or
// the left mouse button, and keeps the view inside a rectangle of the ground
// plane. Only world x and z change, by exactly the drag: no zoom, no rotation,
// no inertia. Orthographic and perspective cameras are both served, chosen by
// the camera's projection mode each time it is asked.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/util/Math.h"
#include "engine/util/Ray.h"

namespace game {

class TouchCamera : public engine::Component {
public:
    // Physics layer of the ground the camera looks at.
    static constexpr int GroundLayer = 30;

    engine::Ref<engine::Camera> camera1;
    float LeftPoint = 0;
    float RightPoint = 0;
    float TopPoint = 0;
    float BotPoint = 0;
    engine::Ref<engine::Animator> animatorToDisable;

    // Limits of the camera's own position, from the four edges on the first frame.
    float aLeftPoint = 0;
    float aRightPoint = 0;
    float aTopPoint = 0;
    float aBotPoint = 0;
    float pixelToWorld = 0;
    // The drag anchor; zero while no drag is in progress. Screen position (orthographic) or
    // the ground point under the finger (perspective).
    engine::Vector3 lastPosition;
    engine::Vector3 delta;
    engine::Vector3 deltaTmp;
    engine::Ray ray;
    engine::RaycastHit hit;
    int lm = GroundLayer;

    // Bound to an animation event or a control.
    void StartUp();
    // The ground point under a screen point; zero when the ray meets no ground.
    engine::Vector3 GetHitPoint(const engine::Vector3& screenPoint);
    void ConstrainCamera(const engine::Vector3& position);

    void Start() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("camera1", camera1);
        v("LeftPoint", LeftPoint);
        v("RightPoint", RightPoint);
        v("TopPoint", TopPoint);
        v("BotPoint", BotPoint);
        v("animatorToDisable", animatorToDisable);
    }

private:
    bool Orthographic() const;
    void CalculateLimits();
    void DragStart();
    void DragStep();
    void DragStepOrthographic();
    void DragStepPerspective();
    // Moves the camera against a drag step: screen pixels (orthographic) or ground units.
    void MoveBy(const engine::Vector3& step, float scale, bool screenSpace);
};

} // namespace game
