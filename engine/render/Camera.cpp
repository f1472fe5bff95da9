/*
 * Finds cameras and converts between world and screen space. Cameras enter the render system's
 * list when enabled and leave it when disabled, and the static lookups walk that list. Both
 * conversions share HalfExtents and the camera's position and rotation, so each undoes the other;
 * the object's scale plays no part. Screen z carries the distance along the forward axis both
 * ways.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Without a current engine or a render system the result is null, so callers must check it.
Camera* Camera::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    RenderSystem* rs = e->FindSystem<RenderSystem>();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras)
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return out;
    if (RenderSystem* rs = e->FindSystem<RenderSystem>())
        for (Camera* c : rs->cameras)
            if (c->isActiveAndEnabled() && !c->IsPendingDestroy()) out.push_back(c);
    return out;
}

Camera* Camera::ForLayer(int layer) {
    for (Camera* c : allCameras())
        if (c->SeesLayer(layer)) return c;
    return nullptr;
}

int Camera::pixelWidth() const { return RenderSystem::Of(*this).screenWidth(); }

int Camera::pixelHeight() const { return RenderSystem::Of(*this).screenHeight(); }

float Camera::aspect() const {
    int h = pixelHeight();
    // A screen without height counts as square, which avoids a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    // With a 60 degree field of view the perspective half height is tan(30°), about 0.577 per unit
    // of distance; an orthographic size of 5 gives 5 at every distance.
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform& t = *transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    Vector2 half = HalfExtents();
    float x = local.x / half.x;
    float y = local.y / half.y;
    if (!orthographic) {
        // Keeps the divisor away from zero for points level with the camera, preserving its sign.
        // The returned z is still the unclamped distance, negative behind the camera, where x and
        // y come out mirrored.
        float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
        x /= z;
        y /= z;
    }
    // Maps -1..1 to pixels: on a 1080 pixel high screen, y = 0 lands at 540 and y = 1 at 1080.
    return {(x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()), (y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()),
            local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Transform& t = *transform();
    int w = pixelWidth(), h = pixelHeight();
    float x = w > 0 ? screen.x / static_cast<float>(w) * 2.0f - 1.0f : 0.0f;
    float y = h > 0 ? screen.y / static_cast<float>(h) * 2.0f - 1.0f : 0.0f;
    Vector2 half = HalfExtents();
    Vector3 local(x * half.x, y * half.y, screen.z);
    if (!orthographic) {
        // The perspective view widens with distance, so the offset grows with z; at z = 0 every
        // pixel gives the camera's own position.
        local.x *= screen.z;
        local.y *= screen.z;
    }
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Vector3 origin = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    // Perspective rays fan out from the camera position, so the near plane must not be 0 or the
    // direction vanishes. Orthographic rays all run parallel to forward.
    Vector3 dir = orthographic ? transform()->forward() : origin - transform()->position();
    return Ray(origin, dir);
}

void Camera::OnEnable() { RenderSystem::Of(*this).cameras.Add(this); }

void Camera::OnDisable() { RenderSystem::Of(*this).cameras.Remove(this); }

} // namespace engine
