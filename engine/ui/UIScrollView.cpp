/*
 * Scrolls content by moving this object and shifting the panel's clip rectangle the opposite way.
 * Drag and Scroll first move, then correct any overshoot by comparing the clip rectangle with the
 * bounds of the widgets below. Both rectangles are in this object's space, where the content stays
 * still and the clip rectangle travels over it.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIPanel* UIScrollView::panel() const { return GetComponent<UIPanel>(); }

UIRect UIScrollView::bounds() const {
    UIRect b{1e30f, 1e30f, -1e30f, -1e30f};
    bool any = false;
    const Transform& self = *transform();
    for (UIWidget* w : GetComponentsInChildren<UIWidget>()) {
        // A widget on this object itself, such as a background, is not content and must not widen
        // the bounds.
        if (w->gameObject() == gameObject() || !w->enabled()) continue;
        for (const Vector3& c : w->worldCorners()) {
            Vector3 p = self.InverseTransformPoint(c);
            b.xMin = std::min(b.xMin, p.x);
            b.yMin = std::min(b.yMin, p.y);
            b.xMax = std::max(b.xMax, p.x);
            b.yMax = std::max(b.yMax, p.y);
            any = true;
        }
    }
    return any ? b : UIRect{};
}

Vector2 UIScrollView::Allowed(Vector2 d) const {
    if (movement == UIScrollMovement::Horizontal) d.y = 0.0f;
    if (movement == UIScrollMovement::Vertical) d.x = 0.0f;
    return d;
}

void UIScrollView::MoveRelative(Vector2 delta) {
    Transform& t = *transform();
    Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
    // Dragging up by 30 adds 30 to the object's y and takes 30 from clipOffset.y, which cancel on
    // the screen.
    if (UIPanel* pn = panel()) pn->clipOffset -= delta;
}

void UIScrollView::Drag(Vector2 delta) {
    MoveRelative(Allowed(delta));
    // Must follow the move, since it reads the clipOffset that the move has changed.
    if (restrictWithinPanel) RestrictWithinBounds();
}

void UIScrollView::Press(bool pressed) {
    // A repeated state is ignored, so started and finished events alternate.
    if (pressed == dragging_) return;
    dragging_ = pressed;
    if (pressed) onDragStarted.Raise();
    else onDragFinished.Raise();
}

void UIScrollView::Scroll(float notches) {
    float d = notches * 40.0f * scrollWheelFactor;
    // At factor 1, one positive notch moves content 40 units down, or right when movement is
    // Horizontal. Unrestricted scrolls vertically.
    Vector2 delta = movement == UIScrollMovement::Horizontal ? Vector2(d, 0.0f) : Vector2(0.0f, -d);
    MoveRelative(delta);
    if (restrictWithinPanel) RestrictWithinBounds();
}

namespace {
// How far the clip range [lo, hi] must move to lie within [bMin, bMax], or to
// start at the content's start edge when the content is the shorter.
float Fit(float lo, float hi, float bMin, float bMax, bool startAtMax) {
    // Content from 20 to 60 under a clip range of 0 to 100 gives -40 with startAtMax, so the tops
    // meet at 60; otherwise 20, so the low edges meet.
    if (bMax - bMin < hi - lo) return startAtMax ? bMax - hi : bMin - lo;
    if (lo < bMin) return bMin - lo;
    if (hi > bMax) return bMax - hi;
    return 0.0f;
}
} // namespace

void UIScrollView::RestrictWithinBounds() {
    UIPanel* pn = panel();
    if (!pn) return;
    UIRect b = bounds();
    // No content, or content without area, gives nothing to align to.
    if (b.empty()) return;
    UIRect clip = pn->LocalClipRect();
    // Short content rests at the left and at the top; y points up, so the top is the maximum.
    Vector2 shift(Fit(clip.xMin, clip.xMax, b.xMin, b.xMax, false), Fit(clip.yMin, clip.yMax, b.yMin, b.yMax, true));
    shift = Allowed(shift);
    // Moving the content by -shift moves the clip rectangle by +shift over it.
    if (shift.sqrMagnitude() > 0.0f) MoveRelative(-shift);
}

void UIScrollView::ResetPosition() {
    UIPanel* pn = panel();
    if (!pn) return;
    UIRect b = bounds();
    if (b.empty()) return;
    UIRect clip = pn->LocalClipRect();
    // Allowed drops the fixed axis, so a vertical view keeps its horizontal offset.
    Vector2 shift = Allowed({b.xMin - clip.xMin, b.yMax - clip.yMax});
    if (shift.sqrMagnitude() > 0.0f) MoveRelative(-shift);
}

} // namespace engine
