/*
 * Registers enabled panels with the UI system, finds the one that governs an object, and works out
 * clip rectangles and front order from them.
 */
#include "engine/ui/UIPanel.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace engine {

UIRect UIPanel::RootClipRect() const {
    UIRect r = LocalClipRect();
    const Transform& t = *transform();
    UIRoot* root = UIRoot::Find(&t);
    // Starts inside out, so the first corner replaces all four limits.
    UIRect out{1e30f, 1e30f, -1e30f, -1e30f};
    const Vector3 corners[4] = {{r.xMin, r.yMin, 0}, {r.xMin, r.yMax, 0}, {r.xMax, r.yMax, 0}, {r.xMax, r.yMin, 0}};
    for (const Vector3& c : corners) {
        Vector3 w = t.TransformPoint(c);
        // Without a root above the panel, world x and y stand in for UI units.
        Vector2 p = root ? root->WorldToUI(w) : Vector2(w.x, w.y);
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

UIPanel* UIPanel::Find(const Transform* t) {
    for (; t; t = t->parent())
        if (UIPanel* p = t->gameObject()->GetComponent<UIPanel>(); p && p->enabled()) return p;
    return nullptr;
}

void UIPanel::BringToFront(GameObject& go) {
    UIPanel* own = Find(&go.transform());
    if (!own) return;
    int top = own->depth;
    // Goes one above the highest other panel: others at 3 and 5 give 6. A panel already at 7 keeps
    // its depth.
    for (UIPanel* p : UISystem::Of(*own).panels)
        if (p != own) top = std::max(top, p->depth + 1);
    own->depth = top;
}

void UIPanel::OnEnable() { UISystem::Of(*this).panels.Add(this); }

void UIPanel::OnDisable() { UISystem::Of(*this).panels.Remove(this); }

} // namespace engine
