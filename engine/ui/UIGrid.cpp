/*
 * Places the children in two passes: the first gives each one a column and row and finds the
 * largest of both, the second turns them into positions once the pivot shift is known. Positions
 * depend on the list alone, not on where the children stood, so repeating a layout does not make
 * them drift.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace engine {

std::vector<Transform*> UIGrid::GetChildList() const {
    std::vector<Transform*> list;
    for (Transform* c : transform()->children()) {
        GameObject* go = c->gameObject();
        if (go->IsPendingDestroy()) continue;
        if (hideInactive && !go->activeSelf()) continue;
        list.push_back(c);
    }
    if (sorting == UIGridSorting::Alphabetic)
        std::stable_sort(list.begin(), list.end(),
                         [](Transform* a, Transform* b) { return a->gameObject()->name < b->gameObject()->name; });
    else if (sorting == UIGridSorting::Custom && onCustomSort)
        std::stable_sort(list.begin(), list.end(), onCustomSort);
    return list;
}

void UIGrid::Reposition() {
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    int x = 0, y = 0, maxX = 0, maxY = 0;
    std::vector<std::pair<int, int>> cells;
    for (size_t i = 0; i < list.size(); ++i) {
        cells.emplace_back(x, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (arrangement == UIGridArrangement::Horizontal) {
            // With maxPerLine 3 the fourth child goes to column 0 of row 1.
            if (maxPerLine > 0 && ++x >= maxPerLine) { x = 0; ++y; }
            else if (maxPerLine <= 0) ++x;
        } else {
            if (maxPerLine > 0 && ++y >= maxPerLine) { y = 0; ++x; }
            else if (maxPerLine <= 0) ++y;
        }
    }
    Vector2 po = PivotOffset(pivot);
    // The block is measured between cell positions, not outer edges: three columns of 200 span
    // 400, so an offset of 0.5 puts them at -200, 0 and 200. Rows run downwards, hence the
    // negative range for y.
    float fx = Mathf::LerpUnclamped(0.0f, maxX * cellWidth, po.x);
    float fy = Mathf::LerpUnclamped(-maxY * cellHeight, 0.0f, po.y);
    for (size_t i = 0; i < list.size(); ++i) {
        Vector3 p = list[i]->localPosition();
        list[i]->SetLocalPosition({cells[i].first * cellWidth - fx, -cells[i].second * cellHeight - fy, p.z});
    }
}

void UIGrid::Start() { Reposition(); }

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

} // namespace engine
