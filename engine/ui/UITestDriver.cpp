/*
 * Turns object paths and screen points into mouse events queued on the InputSystem. The path forms
 * find the object, then its screen point, and pass that point to the matching point form, so a
 * failed lookup returns before anything is queued. The point is worked out at the time of the
 * call, so an object that moves before the events take effect may no longer be under it.
 */
#include "engine/ui/UITestDriver.h"

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "engine/util/Log.h"

namespace engine {

UITestDriver::UITestDriver(Engine& engine) : engine_(engine) { engine_.System<UIInput>(); }

GameObject* UITestDriver::FindObject(const std::string& path) const {
    // An exact lookup wins. Otherwise the first object visited whose full path ends in `path` at a
    // slash is taken: "Panel/Button" matches "Root/Panel/Button" but not "Root/BigPanel/Button". A
    // short path shared by several objects therefore depends on the visiting order.
    GameObject* found = engine_.world().Find(path);
    if (found) return found;
    engine_.world().ForEachObject(
        [&](GameObject& go) {
            if (found) return;
            std::string p = go.name;
            for (const Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
            if (p == path || (path.size() < p.size() && p.compare(p.size() - path.size(), path.size(), path) == 0 &&
                              p[p.size() - path.size() - 1] == '/'))
                found = &go;
        },
        true);
    return found;
}

bool UITestDriver::ScreenPointOf(const GameObject& go, Vector2& out) const {
    UIRoot* root = UIRoot::Find(&go.transform());
    if (root) {
        Vector3 world;
        if (auto* w = go.GetComponent<UIWidget>()) {
            // The centre of the rectangle is used because the rectangle need not be centred on the
            // object's own origin.
            UIRect r = w->localRect();
            world = go.transform().TransformPoint({r.center().x, r.center().y, 0.0f});
        } else if (auto* box = go.GetComponent<BoxCollider>()) {
            world = go.transform().TransformPoint(box->center);
        } else {
            return false;
        }
        out = root->UIToScreen(root->WorldToUI(world));
        return true;
    }
    Camera* cam = Camera::main();
    auto* col = go.GetComponent<Collider>();
    if (!cam || !col) return false;
    Vector3 s = cam->WorldToScreenPoint(col->bounds().center);
    // A depth of zero or less does not count as in front of the camera, so its x and y are not
    // used.
    if (s.z <= 0.0f) return false;
    out = {s.x, s.y};
    return true;
}

bool UITestDriver::PointOnNothing(Vector2& out) const {
    const UIInput& input = engine_.System<UIInput>();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Stays 20 pixels inside the edges: a height of 100 tries y 80, 60 and 40. A screen 40 pixels
    // or less in either direction has no candidates, so the result is false.
    for (float y = h - 20; y > 20; y -= 20)
        for (float x = 20; x < w - 20; x += 20)
            if (!input.Raycast({x, y})) {
                out = {x, y};
                return true;
            }
    return false;
}

// Shared by the path forms; it logs which of the two steps failed, so they only need to pass on
// the false.
bool UITestDriver::PointOf(const std::string& path, Vector2& out) const {
    GameObject* go = FindObject(path);
    if (!go) {
        Log::Warning("UITestDriver: no object '", path, "'");
        return false;
    }
    if (!ScreenPointOf(*go, out)) {
        Log::Warning("UITestDriver: '", path, "' has no point on the screen");
        return false;
    }
    return true;
}

bool UITestDriver::Press(const std::string& path, int button) {
    Vector2 p;
    if (!PointOf(path, p)) return false;
    PressAt(p, button);
    return true;
}

bool UITestDriver::Release(const std::string& path, int button) {
    Vector2 p;
    if (!PointOf(path, p)) return false;
    ReleaseAt(p, button);
    return true;
}

bool UITestDriver::Click(const std::string& path, int button) {
    Vector2 p;
    if (!PointOf(path, p)) return false;
    ClickAt(p, button);
    return true;
}

bool UITestDriver::MoveTo(const std::string& path) {
    Vector2 p;
    if (!PointOf(path, p)) return false;
    MoveTo(p);
    return true;
}

void UITestDriver::MoveTo(Vector2 screen) { engine_.System<InputSystem>().QueueMouseMove(screen); }

void UITestDriver::PressAt(Vector2 screen, int button) {
    engine_.System<InputSystem>().QueueMouseButton(button, true, screen);
}

void UITestDriver::ReleaseAt(Vector2 screen, int button) {
    engine_.System<InputSystem>().QueueMouseButton(button, false, screen);
}

void UITestDriver::ClickAt(Vector2 screen, int button) {
    PressAt(screen, button);
    ReleaseAt(screen, button);
}

void UITestDriver::Drag(Vector2 from, Vector2 to, int steps, int button) {
    PressAt(from, button);
    // At least one step, which also keeps the division below from having a zero divisor.
    if (steps < 1) steps = 1;
    // Counting from 1 skips the start point and makes the last move land on `to`: x from 0 to 100
    // in 4 steps gives 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    ReleaseAt(to, button);
}

void UITestDriver::Scroll(float notches) { engine_.System<InputSystem>().QueueScroll(notches); }

} // namespace engine
