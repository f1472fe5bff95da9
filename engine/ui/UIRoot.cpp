/*
 * Converts points between screen pixels, viewport fractions, the root's UI units and world space.
 * Everything rests on one uniform scale from the current screen size and the manual size, computed
 * anew on each call, so a resized window needs no notice. World points pass through the root's
 * transform, and the screen conversions then move the origin between corner and centre. Enabled
 * roots are listed in the UI system, where main() looks for them.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISystem.h"

namespace engine {

UIRoot* UIRoot::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    UISystem* ui = e->FindSystem<UISystem>();
    if (!ui) return nullptr;
    for (UIRoot* r : ui->roots)
        if (r->isActiveAndEnabled()) return r;
    return nullptr;
}

UIRoot* UIRoot::Find(const Transform* t) {
    // Unlike main(), this accepts a root that is disabled.
    for (; t; t = t->parent())
        if (UIRoot* r = t->gameObject()->GetComponent<UIRoot>()) return r;
    return nullptr;
}

Vector2 UIRoot::ScreenSize() const {
    const RenderSystem& rs = RenderSystem::Of(*this);
    return {static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight())};
}

float UIRoot::pixelScale() const {
    Vector2 s = ScreenSize();
    // At least 1, so that the scale never divides by zero or a negative size.
    float w = static_cast<float>(std::max(manualWidth, 1));
    float h = static_cast<float>(std::max(manualHeight, 1));
    // The smaller ratio lets the whole virtual screen fit: 1920x1200 for 1280x720 gives min(1.5,
    // 1.67) = 1.5, and an active size of 1280x800.
    return std::min(s.x / w, s.y / h);
}

Vector2 UIRoot::activeSize() const { return ScreenSize() / pixelScale(); }

Vector2 UIRoot::ScreenToUI(Vector2 screen) const {
    Vector2 s = ScreenSize();
    // With that same screen, pixel (0, 0) becomes (-640, -400).
    return (screen - s * 0.5f) / pixelScale();
}

Vector2 UIRoot::UIToScreen(Vector2 ui) const { return ScreenSize() * 0.5f + ui * pixelScale(); }

Vector2 UIRoot::WorldToUI(const Vector3& world) const {
    // Depth in the root's space is dropped, so UIToWorld returns a point on the root's plane.
    Vector3 local = transform()->InverseTransformPoint(world);
    return {local.x, local.y};
}

Vector3 UIRoot::UIToWorld(Vector2 ui) const { return transform()->TransformPoint(Vector3(ui.x, ui.y, 0.0f)); }

Vector3 UIRoot::ViewportToWorldPoint(const Vector3& viewport) const {
    Vector2 s = ScreenSize();
    return UIToWorld(ScreenToUI({viewport.x * s.x, viewport.y * s.y}));
}

Vector3 UIRoot::WorldToViewportPoint(const Vector3& world) const {
    Vector3 p = WorldToScreenPoint(world);
    Vector2 s = ScreenSize();
    return {p.x / s.x, p.y / s.y, 0.0f};
}

Vector3 UIRoot::WorldToScreenPoint(const Vector3& world) const {
    Vector2 p = UIToScreen(WorldToUI(world));
    return {p.x, p.y, 0.0f};
}

void UIRoot::OnEnable() {
    Engine& e = World::Of(*gameObject()).engine();
    e.System<UISystem>().roots.Add(this);
    e.System<UIInput>(); // routing starts with the first root
}

void UIRoot::OnDisable() { World::Of(*gameObject()).engine().System<UISystem>().roots.Remove(this); }

} // namespace engine
