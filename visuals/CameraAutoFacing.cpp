/*
 * Keeps the camera found on waking and faces its position each frame, even if the main camera
 * changes later.
 */
#include "visuals/CameraAutoFacing.h"

#include "engine/render/Camera.h"

namespace game {

void CameraAutoFacing::Awake() {
    if (engine::Camera* c = engine::Camera::main()) cam = c->transform();
}

void CameraAutoFacing::Update() {
    if (engine::Transform* c = cam.get()) transform()->LookAt(c->position());
}

} // namespace game
