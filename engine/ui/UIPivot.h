/*
 * Turns a named pivot into a fraction of a rectangle and supplies the rectangle arithmetic that
 * clipping, hit tests and scrolling share. Rectangles are plain minimum and maximum edges, and a
 * maximum not above its minimum means empty.
 */
#pragma once
// Where a widget's position lies on its rectangle.
#include "engine/util/EnumNames.h"
#include "engine/util/Math.h"

namespace engine {

enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <> struct EnumNames<UIPivot> {
    static constexpr EnumName<UIPivot> values[] = {
        {UIPivot::TopLeft, "TopLeft"}, {UIPivot::Top, "Top"},       {UIPivot::TopRight, "TopRight"},
        {UIPivot::Left, "Left"},       {UIPivot::Center, "Center"}, {UIPivot::Right, "Right"},
        {UIPivot::BottomLeft, "BottomLeft"}, {UIPivot::Bottom, "Bottom"}, {UIPivot::BottomRight, "BottomRight"}};
};

// The pivot as a fraction of the rectangle from its bottom-left corner: TopLeft is (0, 1).
inline Vector2 PivotOffset(UIPivot p) {
    switch (p) {
    case UIPivot::TopLeft: return {0.0f, 1.0f};
    case UIPivot::Top: return {0.5f, 1.0f};
    case UIPivot::TopRight: return {1.0f, 1.0f};
    case UIPivot::Left: return {0.0f, 0.5f};
    case UIPivot::Center: return {0.5f, 0.5f};
    case UIPivot::Right: return {1.0f, 0.5f};
    case UIPivot::BottomLeft: return {0.0f, 0.0f};
    case UIPivot::Bottom: return {0.5f, 0.0f};
    case UIPivot::BottomRight: return {1.0f, 0.0f};
    }
    // Reached only by a value outside the named pivots, which counts as the centre.
    return {0.5f, 0.5f};
}

// An axis-aligned rectangle in UI units (virtual pixels, y up).
struct UIRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // Centre (10, 0) with size (100, 40) gives x from -40 to 60 and y from -20 to 20.
    static UIRect FromCenter(Vector2 c, Vector2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, c.x + size.x * 0.5f, c.y + size.y * 0.5f};
    }
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    // Points on the edges count as inside.
    bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    // Rectangles that lie apart give crossed edges, which empty() reports: x ranges 0 to 10 and 20
    // to 30 give xMin 20 and xMax 10.
    UIRect Intersect(const UIRect& o) const {
        return {std::fmax(xMin, o.xMin), std::fmax(yMin, o.yMin), std::fmin(xMax, o.xMax), std::fmin(yMax, o.yMax)};
    }
    // Rectangles that merely touch do not overlap, since their intersection has no area.
    bool Overlaps(const UIRect& o) const { return !Intersect(o).empty(); }
};

} // namespace engine
