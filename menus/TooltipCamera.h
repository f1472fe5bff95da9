#pragma once
// The camera that renders a bubble's target: for an object under a UI root,
// that root (the UI's own camera) unless a camera draws the UI layer it is on;
// else the first camera whose culling mask holds the target's layer.
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace engine {
class Camera;
class GameObject;
class UIRoot;
} // namespace engine

namespace game {

class TooltipCamera {
public:
    TooltipCamera() = default;
    static TooltipCamera For(const engine::GameObject& target);

    explicit operator bool() const { return camera_ || root_; }
    engine::Camera* camera() const { return camera_.get(); }
    engine::UIRoot* root() const { return root_.get(); }

    // In screen pixels from the bottom-left corner.
    engine::Vector3 WorldToScreenPoint(const engine::Vector3& world) const;
    // The screen's size in pixels, as this camera sees it.
    engine::Vector2 screenSize() const;

private:
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::UIRoot> root_;
};

} // namespace game
