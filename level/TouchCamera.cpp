/*
 * Turns pointer movement into camera movement, once per frame. Start derives the limits of the
 * camera position from the visible ground; Update then acts on lastPosition, which doubles as the
 * drag state: zero means idle and DragStart looks for an anchor, anything else means a drag and
 * DragStep follows the pointer. Both projections end in MoveBy and ConstrainCamera, but they keep
 * different anchors, so a screen position must not be mixed with a ground point.
 */
#include "level/TouchCamera.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/util/Log.h"

namespace game {

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

namespace {
Vector3 ScreenPoint(const engine::Touch& t) { return {t.position.x, t.position.y, 0.0f}; }
bool IsZero(const Vector3& v) { return v == Vector3::zero(); }
} // namespace

void TouchCamera::StartUp() {
    if (engine::Animator* a = animatorToDisable.get()) a->SetEnabled(false);
}

bool TouchCamera::Orthographic() const { return camera1->orthographic; }

Vector3 TouchCamera::GetHitPoint(const Vector3& screenPoint) {
    ray = camera1->ScreenPointToRay(screenPoint);
    // Cleared first, so a miss gives the default point and not the previous hit. The mask has one
    // bit, 1 << 30 with the default layer.
    hit = engine::RaycastHit{};
    engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, 1 << lm);
    return hit.point;
}

// The later test wins when the level is narrower than the view: with limits 5 on the left and 3 on
// the right, x = 4 becomes 5 and then 3. On z the bottom limit wins.
void TouchCamera::ConstrainCamera(const Vector3& position) {
    Vector3 p = position;
    if (p.x < aLeftPoint) p.x = aLeftPoint;
    if (p.x > aRightPoint) p.x = aRightPoint;
    if (p.z > aTopPoint) p.z = aTopPoint;
    if (p.z < aBotPoint) p.z = aBotPoint;
    camera1->transform()->SetPosition(p);
}

void TouchCamera::Start() {
    if (!camera1) {
        engine::Log::Error("TouchCamera on '", gameObject()->name, "': camera1 is not set; the camera stays put");
        return;
    }
    CalculateLimits();
}

void TouchCamera::CalculateLimits() {
    const int width = camera1->pixelWidth();
    const int height = camera1->pixelHeight();
    if (Orthographic()) {
        pixelToWorld = Vector3::Distance(camera1->ScreenToWorldPoint(Vector3(0, 0, 0)),
                                         camera1->ScreenToWorldPoint(Vector3(1, 0, 0)));
        const int halfWidth = width / 2;
        const int halfHeight = height / 2;
        // The camera keeps half a view away from each edge: with LeftPoint -20, a width of 1000
        // and 0.02 units per pixel, the limit is -20 + 500 * 0.02 = -10.
        aLeftPoint = LeftPoint + pixelToWorld * static_cast<float>(halfWidth);
        aRightPoint = RightPoint - pixelToWorld * static_cast<float>(halfWidth);
        aTopPoint = TopPoint - pixelToWorld * static_cast<float>(halfHeight);
        aBotPoint = BotPoint + pixelToWorld * static_cast<float>(halfHeight);
        return;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // All four corner rays must meet the ground layer, as a miss would enter the extremes as the
    // zero point.
    const Vector3 corners[] = {GetHitPoint({0, 0, 0}), GetHitPoint({w, 0, 0}), GetHitPoint({0, h, 0}),
                               GetHitPoint({w, h, 0})};
    float minX = corners[0].x, maxX = corners[0].x, minZ = corners[0].z, maxZ = corners[0].z;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
    }
    const Vector3 c = camera1->transform()->position();
    // The camera only slides in x and z, so its distance to each visible edge stays fixed. At x =
    // 2 with minX = -6 and LeftPoint = -20 the limit is -12, where the view's edge lies at -20.
    aLeftPoint = LeftPoint + c.x - minX;
    aRightPoint = RightPoint + c.x - maxX;
    aTopPoint = TopPoint + c.z - maxZ;
    aBotPoint = BotPoint + c.z - minZ;
}

void TouchCamera::Update() {
    if (!camera1) return;
    if (IsZero(lastPosition)) {
        DragStart();
        return;
    }
    // A touch overrides the mouse. With neither held the value stays zero, and the drag ends
    // below.
    deltaTmp = Vector3::zero();
    if (Input::GetMouseButton(0)) deltaTmp = GetHitPoint(Input::mousePosition());
    if (Input::touchCount() > 0) deltaTmp = GetHitPoint(ScreenPoint(Input::GetTouch(0)));
    // The test picks the ground for orthographic cameras too: a drag off the ground ends.
    if (IsZero(deltaTmp)) lastPosition = Vector3::zero();
    else DragStep();
}

void TouchCamera::DragStart() {
    const bool ortho = Orthographic();
    if (Input::touchCount() == 1) {
        const engine::Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) lastPosition = ortho ? ScreenPoint(t) : GetHitPoint(ScreenPoint(t));
    }
    if (Input::GetMouseButton(0))
        lastPosition = ortho ? Input::mousePosition() : GetHitPoint(Input::mousePosition());
}

void TouchCamera::DragStep() {
    if (Orthographic()) DragStepOrthographic();
    else DragStepPerspective();
    if (Input::GetMouseButtonUp(0)) lastPosition = Vector3::zero();
}

void TouchCamera::MoveBy(const Vector3& step, float scale, bool screenSpace) {
    const Vector3 c = camera1->transform()->position();
    const float dz = screenSpace ? step.y : step.z;
    // Subtracting moves the camera against the drag, so the ground follows the pointer: 10 pixels
    // right at 0.02 shifts x by -0.2.
    ConstrainCamera(Vector3(c.x - step.x * scale, c.y, c.z - dz * scale));
}

void TouchCamera::DragStepOrthographic() {
    const int touches = Input::touchCount();
    if (touches == 1) {
        const engine::Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) lastPosition = ScreenPoint(t);
        if (t.phase == TouchPhase::Moved) {
            delta = Vector3(t.position.x - lastPosition.x, t.position.y - lastPosition.y, 0.0f - lastPosition.z);
            lastPosition = ScreenPoint(t);
            MoveBy(delta, pixelToWorld, true);
        }
        if (t.phase == TouchPhase::Ended) lastPosition = Vector3::zero();
    } else if (touches == 2) {
        lastPosition = Vector3::zero();
    }
    if (Input::GetMouseButton(0)) {
        const Vector3 mouse = Input::mousePosition();
        // After a cleared anchor the mouse only sets a new one; movement starts with the next
        // frame's difference.
        if (IsZero(lastPosition)) {
            lastPosition = mouse;
        } else {
            delta = mouse - lastPosition;
            lastPosition = mouse;
            MoveBy(delta, pixelToWorld, true);
        }
    }
}

void TouchCamera::DragStepPerspective() {
    if (Input::touchCount() == 1) {
        const engine::Touch t = Input::GetTouch(0);
        const Vector3 screen = ScreenPoint(t);
        if (t.phase == TouchPhase::Began) lastPosition = GetHitPoint(screen);
        if (t.phase == TouchPhase::Moved) {
            delta = GetHitPoint(screen) - lastPosition;
            MoveBy(delta, 1.0f, false);
            // Picked again after the move, so the ground point stays under the finger.
            lastPosition = GetHitPoint(screen);
        }
        if (t.phase == TouchPhase::Ended) lastPosition = Vector3::zero();
    }
    const Vector3 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) lastPosition = GetHitPoint(mouse);
    if (Input::GetMouseButton(0)) {
        delta = GetHitPoint(mouse) - lastPosition;
        MoveBy(delta, 1.0f, false);
        // At a limit the camera stays behind the drag. Taking the anchor anew lets a drag back
        // work at once, without first making up the lost distance.
        lastPosition = GetHitPoint(mouse);
    }
}

} // namespace game
