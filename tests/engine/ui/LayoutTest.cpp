#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITable.h"
#include "UIFixture.h"

using namespace engine;
using ui_test::Recorder;

namespace {

class Layout : public ui_test::UIFixture {};

Vector2 Pos(GameObject* go) { return {go->transform().localPosition().x, go->transform().localPosition().y}; }

TEST_F(Layout, GridPlacesActiveChildrenInRowsOfMaxPerLine) {
    GameObject* g = Make("Grid", &rootObject->transform());
    auto* grid = g->AddComponent<UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 3;
    std::vector<GameObject*> cells;
    for (const char* n : {"e", "d", "c", "b", "a", "hidden"}) cells.push_back(Make(n, &g->transform()));
    cells[5]->SetActive(false);
    Step(); // lays out on its first frame

    const Vector2 expected[] = {{0, 0}, {100, 0}, {200, 0}, {0, -50}, {100, -50}};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Pos(cells[i]), expected[i]) << cells[i]->name;
    EXPECT_EQ(grid->GetChildList().size(), 5u);

    // Vertical arrangement, alphabetic order, centred on the origin.
    grid->arrangement = UIGridArrangement::Vertical;
    grid->maxPerLine = 2;
    grid->sorting = UIGridSorting::Alphabetic;
    grid->pivot = UIPivot::Center;
    grid->Reposition();
    // a b | c d | e: columns of two, three columns (0..200), two rows (0..-50); centred.
    EXPECT_EQ(Pos(cells[4]), Vector2(-100, 25)); // a
    EXPECT_EQ(Pos(cells[3]), Vector2(-100, -25)); // b
    EXPECT_EQ(Pos(cells[2]), Vector2(0, 25));     // c
    EXPECT_EQ(Pos(cells[0]), Vector2(100, 25));   // e

    // repositionNow lays out again on the next frame, taking new children in.
    GameObject* extra = Make("f", &g->transform());
    grid->repositionNow = true;
    Step();
    EXPECT_FALSE(grid->repositionNow);
    EXPECT_EQ(Pos(extra), Vector2(100, -25));
}

TEST_F(Layout, TableSizesCellsByTheirWidgets) {
    GameObject* t = Make("Table", &rootObject->transform());
    auto* table = t->AddComponent<UITable>();
    table->columns = 2;
    table->padding = {5, 5};
    UISprite* a = Sprite("a", &t->transform(), 0, 0, 100, 20);
    UISprite* b = Sprite("b", &t->transform(), 0, 0, 50, 60);
    UISprite* c = Sprite("c", &t->transform(), 0, 0, 80, 30);
    a->pivot = b->pivot = c->pivot = UIPivot::TopLeft;
    table->Reposition();
    // Column 0 is 100 wide, row 0 is 60 high; each cell adds 5 of padding on every side.
    EXPECT_EQ(Pos(a->gameObject()), Vector2(5, -5));
    EXPECT_EQ(Pos(b->gameObject()), Vector2(115, -5));
    EXPECT_EQ(Pos(c->gameObject()), Vector2(5, -75));
}

class ScrollViewTest : public ui_test::UIFixture {
protected:
    // A vertical list of ten rows 50 high in a view 200 wide and 120 high, centred.
    void SetUp() override {
        view = Panel("View", 1);
        panel = view->GetComponent<UIPanel>();
        panel->clipping = UIClipping::Clip;
        panel->clipSize = {200, 120};
        sv = view->AddComponent<UIScrollView>();
        for (int i = 0; i < 10; ++i) {
            UISprite* row = Sprite("Row" + std::to_string(i), &view->transform(), 0, 35.0f - 50.0f * i, 180, 50);
            rows.push_back(row->gameObject()->AddComponent<Recorder>());
        }
    }
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const UIDrawItem& item : engine.System<UISystem>().CollectDrawList())
            names.push_back(item.widget->gameObject()->name);
        return names;
    }

    GameObject* view = nullptr;
    UIPanel* panel = nullptr;
    UIScrollView* sv = nullptr;
    std::vector<Recorder*> rows;
};

TEST_F(ScrollViewTest, OnlyRowsInsideTheClipAreDrawnAndTapped) {
    // Rows 0..2 reach into the view (row 2 spans -90..-40, the view -60..60).
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Row0", "Row1", "Row2"}));
    for (const UIDrawItem& item : engine.System<UISystem>().CollectDrawList()) {
        EXPECT_TRUE(item.clipped);
        EXPECT_FLOAT_EQ(item.clip.yMin, -60.0f);
        EXPECT_FLOAT_EQ(item.clip.yMax, 60.0f);
    }
    // Row 4's place is outside the view: the tap reaches nothing.
    driver.ClickAt(At(0, 35.0f - 50.0f * 4));
    Step();
    EXPECT_TRUE(rows[4]->events.empty());
}

TEST_F(ScrollViewTest, DraggingScrollsWithinTheContent) {
    // Drag a row upwards by 100: the content moves up, the clip rectangle stays on screen.
    driver.Drag(At(0, 30), At(0, 130), 5);
    Step();
    EXPECT_EQ(rows[0]->Count("dragstart"), 1);
    EXPECT_EQ(rows[0]->Count("click"), 0);
    EXPECT_NEAR(view->transform().localPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(panel->clipOffset.y, -100.0f, 1e-3f);
    EXPECT_NEAR(panel->RootClipRect().yMax, 60.0f, 1e-3f);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Row2", "Row3", "Row4"}));
    // Now row 3 is in view and takes taps.
    driver.ClickAt(At(0, 35.0f - 50.0f * 3 + 100.0f));
    Step();
    EXPECT_EQ(rows[3]->Count("click"), 1);

    // Sideways movement is not allowed, and the content never leaves the view's edges.
    driver.Drag(At(0, 0), At(300, 2000), 5);
    Step();
    EXPECT_NEAR(view->transform().localPosition().x, 0.0f, 1e-3f);
    // Content spans -440..60 in its own space: the view's bottom may reach -440 at most.
    EXPECT_NEAR(panel->LocalClipRect().yMin, -440.0f, 1e-3f);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Row7", "Row8", "Row9"}));

    // The wheel scrolls back up 40 units a notch; ResetPosition returns to the top.
    driver.MoveTo(At(0, 0));
    driver.Scroll(1.0f);
    Step();
    EXPECT_NEAR(panel->LocalClipRect().yMin, -400.0f, 1e-3f);
    sv->ResetPosition();
    EXPECT_NEAR(panel->LocalClipRect().yMax, 60.0f, 1e-3f);
    EXPECT_NEAR(view->transform().localPosition().y, 0.0f, 1e-3f);
}

} // namespace
