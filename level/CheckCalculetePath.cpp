/*
 * Runs a depth-first search from cell (0, 0) over the grid that Awake fills from the panel's
 * children, and succeeds on reaching row 8. The visited marks live on the spots themselves, so
 * each check clears them before it searches.
 */
#include "level/CheckCalculetePath.h"

#include "engine/object/GameObject.h"
#include "level/DropArea.h"

namespace game {

engine::Ref<CheckCalculetePath> CheckCalculetePath::Link;

void CheckCalculetePath::Awake() {
    Link = this;
    engine::GameObject* panel = DropAreaPanel.get();
    if (!panel) return;
    for (DropArea* area : panel->GetComponentsInChildren<DropArea>()) {
        if (area->Ypos >= 0 && area->Ypos < kRows && area->Xpos >= 0 && area->Xpos < kColumns)
            grid[area->Ypos][area->Xpos] = area;
    }
}

void CheckCalculetePath::OnDestroy() {
    if (Link.get() == this) Link.Reset();
}

bool CheckCalculetePath::CheckCalculete() {
    for (auto& row : grid)
        for (auto& cell : row)
            if (DropArea* a = cell.get()) a->IsVisited = false;
    return Search(0, 0);
}

bool CheckCalculetePath::Search(int row, int column) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return false;
    DropArea* a = grid[row][column].get();
    // An empty cell, an unavailable or busy spot and one already visited all end the branch; the
    // visited mark keeps the recursion from circling.
    if (!a || !a->Availiable() || a->IsBusy() || a->IsVisited) return false;
    a->IsVisited = true;
    if (row == kRows - 1) return true;
    return Search(row + 1, column) || Search(row - 1, column) || Search(row, column - 1) || Search(row, column + 1);
}

} // namespace game
