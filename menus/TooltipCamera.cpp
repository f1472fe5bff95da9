#include "menus/TooltipCamera.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIRoot.h"

namespace game {

TooltipCamera TooltipCamera::For(const engine::GameObject& target) {
    TooltipCamera c;
    engine::Camera* cam = engine::Camera::ForLayer(target.layer);
    engine::UIRoot* root = engine::UIRoot::Find(&target.transform());
    // A widget is drawn by its root whatever its layer; only a camera that draws the UI layer
    // itself (3D models shown in the UI) renders objects under a root.
    if (root && !(cam && target.layer == engine::Camera::kUILayer)) c.root_ = root;
    else if (cam) c.camera_ = cam;
    return c;
}

engine::Vector3 TooltipCamera::WorldToScreenPoint(const engine::Vector3& world) const {
    if (engine::Camera* cam = camera_.get()) return cam->WorldToScreenPoint(world);
    if (engine::UIRoot* root = root_.get()) return root->WorldToScreenPoint(world);
    return {};
}

engine::Vector2 TooltipCamera::screenSize() const {
    if (engine::Camera* cam = camera_.get())
        return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    if (engine::UIRoot* root = root_.get()) {
        const engine::RenderSystem& rs = engine::RenderSystem::Of(*root);
        return {static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight())};
    }
    return {1.0f, 1.0f};
}

} // namespace game
