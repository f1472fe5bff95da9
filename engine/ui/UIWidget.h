#pragma once
// Base of everything drawn in the UI: a rectangle of width x height UI units
// placed on its object by its pivot, with a colour (its alpha fades the
// widget and every widget below it) and a depth that orders it within its
// panel (higher is in front). An anchored widget takes its rectangle from
// its anchor target's edges (a root's are the screen's) before it is drawn or
// hit.
#include <array>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIPivot.h"
#include "engine/util/Math.h"

namespace engine {

class GameObject;
class UIPanel;
class UIRoot;

class UIWidget : public Component {
public:
    Color color = Color::white();
    UIPivot pivot = UIPivot::Center;
    int depth = 0;
    int width = 100;
    int height = 100;
    // Anchoring: none without a target. Each edge lies at the same edge of the target plus
    // its offset in UI units: left, bottom, right, top.
    Ref<GameObject> anchorTarget;
    std::array<int, 4> anchorOffsets{};

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // The alpha as drawn: this widget's times that of every widget and panel above it.
    float finalAlpha() const;

    Vector2 pivotOffset() const { return PivotOffset(pivot); }
    Vector2 localSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    void SetDimensions(int w, int h);
    // The rectangle in the object's own space.
    UIRect localRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> worldCorners() const;
    // The bounding rectangle of the corners in the root's space (the whole-root rect when under no root).
    UIRect RootRect() const;

    // The nearest panel and root above (the object's own included), or none.
    UIPanel* panel() const;
    UIRoot* root() const;

    // Natural size, where the widget has one (sprites from their atlas entry, labels from their text).
    virtual void MakePixelPerfect() {}
    // Brings a size that follows the content up to date (labels that resize with their text);
    // drawing and hit testing call it first.
    virtual void Refresh() {}
    // Anchors each edge to the same edge of `target` (a root: the screen; a widget: its
    // rectangle; else its position) plus an offset in UI units.
    void SetAnchor(GameObject* target, int left, int bottom, int right, int top);
    void ClearAnchor() { anchorTarget = nullptr; }
    bool isAnchored() const { return static_cast<bool>(anchorTarget); }
    // Places and sizes an anchored widget from its target now (drawing and hit testing do it).
    void UpdateAnchors();
    // Puts the widget in front of every other widget of its panel.
    void BringToFront();

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("color", color);
        v("pivot", pivot);
        v("depth", depth);
        v("width", width);
        v("height", height);
        v("anchorTarget", anchorTarget);
        v("anchorOffsets", anchorOffsets);
    }
};

} // namespace engine
