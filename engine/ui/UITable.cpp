/*
 * Measures the widget bounds of a table's children and moves the children into a grid. A pass runs
 * on Start, and again in an Update that finds repositionNow set. It measures all the children
 * before it moves the first one, because a column's width depends on cells in later rows. Only the
 * x and y of their local positions change; sizes, scales and z stay as they were.
 */
#include "engine/ui/UITable.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIRect RelativeWidgetBounds(const Transform& t) {
    // Starts inside out so that the first corner replaces all four sides. `any` keeps this
    // inverted rectangle from being returned when no enabled widget is found.
    UIRect b{1e30f, 1e30f, -1e30f, -1e30f};
    bool any = false;
    for (UIWidget* w : t.gameObject()->GetComponentsInChildren<UIWidget>()) {
        if (!w->enabled()) continue;
        for (const Vector3& c : w->worldCorners()) {
            Vector3 p = t.InverseTransformPoint(c);
            b.xMin = std::min(b.xMin, p.x);
            b.yMin = std::min(b.yMin, p.y);
            b.xMax = std::max(b.xMax, p.x);
            b.yMax = std::max(b.yMax, p.y);
            any = true;
        }
    }
    return any ? b : UIRect{};
}

std::vector<Transform*> UITable::GetChildList() const {
    std::vector<Transform*> list;
    for (Transform* c : transform()->children()) {
        GameObject* go = c->gameObject();
        if (go->IsPendingDestroy() || (hideInactive && !go->activeSelf())) continue;
        list.push_back(c);
    }
    return list;
}

void UITable::Reposition() {
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    if (list.empty()) return;
    size_t cols = columns > 0 ? static_cast<size_t>(columns) : list.size();
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. The early return for an empty
    // list keeps cols from being zero here.
    size_t rows = (list.size() + cols - 1) / cols;
    std::vector<UIRect> bounds;
    std::vector<float> colWidth(cols, 0.0f), rowHeight(rows, 0.0f);
    for (size_t i = 0; i < list.size(); ++i) {
        UIRect b = RelativeWidgetBounds(*list[i]);
        // Scale carries the child's own bounds into the table's space.
        Vector3 s = list[i]->localScale();
        b = {b.xMin * s.x, b.yMin * s.y, b.xMax * s.x, b.yMax * s.y};
        bounds.push_back(b);
        colWidth[i % cols] = std::max(colWidth[i % cols], b.width());
        rowHeight[i / cols] = std::max(rowHeight[i / cols], b.height());
    }
    float y = 0.0f;
    for (size_t r = 0; r < rows; ++r) {
        float x = 0.0f;
        for (size_t c = 0; c < cols; ++c) {
            size_t i = r * cols + c;
            if (i >= list.size()) break;
            const UIRect& b = bounds[i];
            Vector3 p = list[i]->localPosition();
            // Subtracting xMin lines up the left edge of the bounds, not the child's origin: with
            // x 0, padding 5 and bounds from -50 to 50, the child goes to 55 and covers 5 to 105.
            float px = x + padding.x - b.xMin;
            float py = direction == UITableDirection::Down ? y - padding.y - b.yMax : y + padding.y - b.yMin;
            list[i]->SetLocalPosition({px, py, p.z});
            x += colWidth[c] + padding.x * 2.0f;
        }
        float step = rowHeight[r] + padding.y * 2.0f;
        y += direction == UITableDirection::Down ? -step : step;
    }
}

void UITable::Start() { Reposition(); }

void UITable::Update() {
    if (repositionNow) Reposition();
}

} // namespace engine
