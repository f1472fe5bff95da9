// A spot's first-frame look, its taps and drops, and the holder of the spots:
// the list it keeps, the frame spin on real time, and showing and hiding.
#include "DropKit.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UITestDriver.h"
#include "level/CheckCalculetePath.h"
#include "level/DefaultDropArea.h"

using namespace game;

namespace {

class DropAreaLookTest : public drop_test::DropKit {};

engine::SpriteRenderer* Sprite(const std::string& path) {
    return engine::GameObject::Find("DropAreas/" + path)->GetComponent<engine::SpriteRenderer>();
}

TEST_F(DropAreaLookTest, TheFirstFrameShowsTheBonusMarkerOrTheTwoPlainMarkers) {
    Step();
    // A bonus spot shows its marker.
    EXPECT_TRUE(Spot("SpotB")->rangeBonus->activeSelf());
    EXPECT_TRUE(Spot("SpotSide")->damageBonus->activeSelf());
    // A plain spot takes its two plain markers into its frame.
    DropArea* a = Spot("SpotA");
    EXPECT_TRUE(a->noneBonus.empty());
    ASSERT_EQ(a->sprites.size(), 4u);
    EXPECT_EQ(a->sprites[2].get(), Sprite("SpotA/Plain0"));
    EXPECT_EQ(a->sprites[3].get(), Sprite("SpotA/Plain1"));
    EXPECT_TRUE(Sprite("SpotA/Plain0")->enabled());
    EXPECT_TRUE(Sprite("SpotA/Plain1")->enabled());
    // From then on they come and go with the frame.
    a->SetAvailiable(false);
    for (const auto& s : a->sprites) EXPECT_FALSE(s->enabled());
    a->SetAvailiable(true);
    for (const auto& s : a->sprites) EXPECT_TRUE(s->enabled());
    for (const auto& s : a->sprites) EXPECT_FLOAT_EQ(s->color.a, 0.5f);
}

TEST_F(DropAreaLookTest, ASpotUnavailableOnItsFirstFrameChangesNothing) {
    DropArea* a = Spot("SpotA");
    a->SetAvailiable(false);
    Step();
    EXPECT_EQ(a->sprites.size(), 2u);
    EXPECT_EQ(a->noneBonus.size(), 2u);
    // Its plain markers stay hidden when it is shown again.
    a->SetAvailiable(true);
    EXPECT_FALSE(Sprite("SpotA/Plain0")->enabled());
}

TEST_F(DropAreaLookTest, OnlyAnAvailableSpotAnswersATapOrADrop) {
    Step();
    DropArea* a = Spot("SpotA");
    a->OnClick();
    a->OnDrop();
    a->OnDrop(engine::GameObject::Find("DropAreas/SpotB"));
    EXPECT_EQ(clicks, (std::vector<DropArea*>{a, a, a}));
    a->SetAvailiable(false);
    a->OnClick();
    a->OnDrop();
    EXPECT_EQ(clicks.size(), 3u);
    // The pseudo spot of a mechanism never answers.
    Spot("Bridge")->OnClick();
    Spot("Bridge")->OnDrop();
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(DropAreaLookTest, ATapThroughTheCameraReachesTheSpot) {
    Step();
    engine::UITestDriver driver(engine);
    ASSERT_TRUE(driver.Click("DropAreas/SpotSide"));
    Step();
    EXPECT_EQ(clicks, std::vector<DropArea*>{Spot("SpotSide")});
    // A spot that would cut the way has no collider: the tap finds nothing.
    GameStart();
    ASSERT_FALSE(Spot("SpotC")->Availiable());
    driver.Click("DropAreas/SpotC");
    Step();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(DropAreaLookTest, TheHolderListsTheActiveSpotsInHierarchyOrder) {
    DropZonesController* zones = DropZonesController::Link.get();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->DropAreaPanel.get(), engine::GameObject::Find("DropAreas"));
    std::vector<std::string> names;
    for (const auto& a : zones->dropAreaList) names.push_back(a->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"SpotA", "SpotB", "SpotC", "SpotSide", "Bridge"}));
}

TEST_F(DropAreaLookTest, TheSecondFrameSpriteSpinsOnRealTimeWhileShown) {
    Step();
    engine::Time::SetTimeScale(0); // paused
    GameStart();                   // SpotC is hidden now
    const engine::Vector3 a0 = Sprite("SpotB/Frame0")->transform()->localEulerAngles();
    const engine::Vector3 c1 = Sprite("SpotC/Frame1")->transform()->localEulerAngles();
    const float before = Sprite("SpotB/Frame1")->transform()->localEulerAngles().z;
    Step(30, 0.01f); // 0.3 s of real time
    const engine::Vector3 a1 = Sprite("SpotB/Frame1")->transform()->localEulerAngles();
    EXPECT_NEAR(a1.z - before, -30.0f, 0.1f);
    EXPECT_NEAR(a1.x, 0.0f, 1e-3f);
    EXPECT_NEAR(a1.y, 0.0f, 1e-3f);
    EXPECT_EQ(Sprite("SpotB/Frame0")->transform()->localEulerAngles(), a0);
    EXPECT_EQ(Sprite("SpotC/Frame1")->transform()->localEulerAngles(), c1);
}

TEST_F(DropAreaLookTest, ShowingTheAvailableSpotsTogglesWithHiding) {
    DropZonesController* zones = DropZonesController::Link.get();
    Spot("SpotC")->SetAvailiable(false);
    zones->Hide();
    EXPECT_FALSE(zones->isShow);
    for (const auto& a : zones->dropAreaList) EXPECT_FALSE(a->gameObject()->activeSelf());
    zones->ShowAvaleble();
    EXPECT_TRUE(zones->isShow);
    for (const auto& a : zones->dropAreaList)
        EXPECT_EQ(a->gameObject()->activeSelf(), a->gameObject()->name != "SpotC") << a->gameObject()->name;
    zones->ShowAvaleble();
    EXPECT_FALSE(zones->isShow);
    for (const auto& a : zones->dropAreaList) EXPECT_FALSE(a->gameObject()->activeSelf());
}

// The earlier grid form of the check: cell (0, 0) to the last row through free cells.
TEST_F(DropAreaLookTest, TheGridCheckFindsAWayToTheLastRowThroughFreeCells) {
    engine::GameObject* panel = Make("GridPanel");
    panel->SetActive(false);
    DropArea* column[CheckCalculetePath::kRows];
    for (int r = 0; r < CheckCalculetePath::kRows; ++r) {
        column[r] = Make("Cell", &panel->transform())->AddComponent<DropArea>();
        column[r]->Ypos = r;
        column[r]->Xpos = r == 4 ? 1 : 0; // a step aside in the middle
    }
    DropArea* outside = Make("Outside", &panel->transform())->AddComponent<DropArea>();
    outside->Ypos = CheckCalculetePath::kRows;
    engine::GameObject* holder = Make("Grid");
    holder->SetActive(false);
    auto* grid = holder->AddComponent<CheckCalculetePath>();
    grid->DropAreaPanel = panel;
    panel->SetActive(true);
    holder->SetActive(true);
    EXPECT_EQ(CheckCalculetePath::Link.get(), grid);
    EXPECT_FALSE(grid->CheckCalculete()); // no cell at (4, 0) and none at (3, 1) or (5, 1)
    auto* bridge3 = Make("Cell", &panel->transform())->AddComponent<DropArea>();
    grid->grid[3][1] = bridge3;
    auto* bridge5 = Make("Cell", &panel->transform())->AddComponent<DropArea>();
    grid->grid[5][1] = bridge5;
    EXPECT_TRUE(grid->CheckCalculete());
    bridge5->SetIsBusy(true);
    EXPECT_FALSE(grid->CheckCalculete());
    bridge5->SetIsBusy(false);
    column[0]->SetAvailiable(false);
    EXPECT_FALSE(grid->CheckCalculete());
}

TEST_F(DropAreaLookTest, ADefaultDropTargetOnlyReportsTheDrop) {
    auto* target = Make("Target")->AddComponent<DefaultDropArea>();
    int raised = 0;
    target->Droped.Add({engine::DelegateKey{this, "drop"}, [&] { ++raised; }});
    target->OnDrop(nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dropped"), 1);
}

} // namespace
