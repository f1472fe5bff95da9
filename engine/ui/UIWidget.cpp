/*
 * Computes a widget's rectangle, drawn alpha and depth, and keeps enabled widgets in their
 * UISystem's list. Rectangles start from the pivot in local space, go through the transform to
 * world corners, and end as a bounding box in the root's space. Anchoring runs the other way, from
 * a wanted rectangle in root space back to a size and local position. BringToFront reads the list
 * that OnEnable and OnDisable maintain.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Walks up from the parent and stops after the object holding the UIRoot, whose own widget and
// panel still count. Disabled widgets and panels above are passed over. A panel on the widget's
// own object is applied after the loop, which starts one level higher. Alpha 0.5 under a panel at
// 0.5 gives 0.25.
float UIWidget::finalAlpha() const {
    float a = color.a;
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (auto* w = go->GetComponent<UIWidget>(); w && w->enabled()) a *= w->color.a;
        if (auto* p = go->GetComponent<UIPanel>(); p && p->enabled()) a *= p->alpha;
        if (go->GetComponent<UIRoot>()) break;
    }
    if (auto* p = gameObject()->GetComponent<UIPanel>(); p && p->enabled()) a *= p->alpha;
    return a;
}

void UIWidget::SetDimensions(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
}

// The pivot is the local origin: 100 x 40 with a pivot offset of (0.5, 0.5) spans -50..50 by
// -20..20.
UIRect UIWidget::localRect() const {
    Vector2 po = pivotOffset();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    return {-po.x * w, -po.y * h, (1.0f - po.x) * w, (1.0f - po.y) * h};
}

std::array<Vector3, 4> UIWidget::worldCorners() const {
    UIRect r = localRect();
    const Transform& t = *transform();
    return {t.TransformPoint({r.xMin, r.yMin, 0}), t.TransformPoint({r.xMin, r.yMax, 0}),
            t.TransformPoint({r.xMax, r.yMax, 0}), t.TransformPoint({r.xMax, r.yMin, 0})};
}

UIRect UIWidget::RootRect() const {
    UIRoot* r = root();
    auto corners = worldCorners();
    // Starts inside out, so the first corner sets every edge. All four corners are needed because
    // a rotated widget's extremes can lie at any of them. Without a root, world x and y are used
    // as they are.
    UIRect out{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector3& c : corners) {
        Vector2 p = r ? r->WorldToUI(c) : Vector2(c.x, c.y);
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

UIPanel* UIWidget::panel() const { return UIPanel::Find(transform()); }

UIRoot* UIWidget::root() const { return UIRoot::Find(transform()); }

// Takes effect at once. A null target leaves the current size and position in place.
void UIWidget::SetAnchor(GameObject* target, int left, int bottom, int right, int top) {
    anchorTarget = target;
    anchorOffsets = {left, bottom, right, top};
    UpdateAnchors();
}

void UIWidget::UpdateAnchors() {
    GameObject* target = anchorTarget.get();
    UIRoot* r = root();
    if (!target || !r || target == gameObject()) return;
    // The target's rectangle in the root's space.
    UIRect t;
    if (UIRoot* targetRoot = target->GetComponent<UIRoot>(); targetRoot == r) {
        Vector2 size = r->activeSize();
        t = UIRect::FromCenter({0, 0}, size);
    } else if (auto* w = target->GetComponent<UIWidget>()) {
        // The target is brought up to date first, so in a chain of anchored widgets its rectangle
        // is not stale when read.
        if (w->isAnchored() && w != this) w->UpdateAnchors();
        t = w->RootRect();
    } else {
        Vector2 p = r->WorldToUI(target->transform().position());
        // A plain object counts as a rectangle of no size, so the offsets alone give the widget
        // its extent.
        t = {p.x, p.y, p.x, p.y};
    }
    // Offsets are added to every edge, so an inset needs a positive left and a negative right: a
    // target spanning -100..100 with offsets 10 and -10 gives -90..90.
    UIRect want{t.xMin + anchorOffsets[0], t.yMin + anchorOffsets[1], t.xMax + anchorOffsets[2], t.yMax + anchorOffsets[3]};
    // Into the parent's space: the widget keeps its own scale, the pivot stays where it sits on the rectangle.
    Transform& self = *transform();
    Transform* parent = self.parent();
    auto toParent = [&](Vector2 ui) {
        Vector3 world = r->UIToWorld(ui);
        return parent ? parent->InverseTransformPoint(world) : world;
    };
    Vector3 lo = toParent({want.xMin, want.yMin}), hi = toParent({want.xMax, want.yMax});
    Vector3 scale = self.localScale();
    // The size is divided by the widget's own scale below, so a scale near zero counts as 1. A
    // span of 200 in the parent at scale 2 becomes width 100.
    float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1.0f;
    float sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1.0f;
    float w = std::fabs(hi.x - lo.x), h = std::fabs(hi.y - lo.y);
    width = std::max(0, static_cast<int>(std::lround(w / sx)));
    height = std::max(0, static_cast<int>(std::lround(h / sy)));
    Vector2 po = pivotOffset();
    Vector3 pos = self.localPosition();
    // A flipped parent can swap lo and hi, hence the minimum. The pivot is placed from the
    // unrounded span, and z is kept.
    pos.x = std::min(lo.x, hi.x) + w * po.x;
    pos.y = std::min(lo.y, hi.y) + h * po.y;
    self.SetLocalPosition(pos);
}

// Only enabled widgets of the same panel are compared, and the depth is never lowered. Depth 3
// among others at 5 and 2 becomes 6; a tie also moves it up by one.
void UIWidget::BringToFront() {
    UIPanel* own = panel();
    int top = depth;
    for (UIWidget* w : UISystem::Of(*this).widgets)
        if (w != this && w->panel() == own) top = std::max(top, w->depth + 1);
    depth = top;
}

// An override in a derived widget must call this, and OnDisable likewise, or the list no longer
// matches what is enabled.
void UIWidget::OnEnable() { UISystem::Of(*this).widgets.Add(this); }

void UIWidget::OnDisable() { UISystem::Of(*this).widgets.Remove(this); }

} // namespace engine
