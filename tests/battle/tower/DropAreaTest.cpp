// The build spot's members the tower uses: availability and its look, and the
// obstacle with the spot's node.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "level/DropArea.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Assembles a build spot by hand, with or without a path node and an obstacle, and checks how its
// state shows on its parts. Availability and view state act on the collider, the frame sprites and
// the selection object. The obstacle switch acts on the spot's busy flag, its node and its
// obstacle, and can broadcast a request for the path check.
class DropAreaTest : public testing_support::EngineFixture {
protected:
    DropArea* MakeArea(bool withNode, bool withObstacle) {
        engine::GameObject* go = Make("Area");
        // The spot stays inactive until its node, sprites and markers are filled in, so it finds
        // them all when it is activated.
        go->SetActive(false);
        go->AddComponent<engine::BoxCollider>();
        if (withObstacle) {
            auto* o = go->AddComponent<engine::NavMeshObstacle>();
            o->SetCarving(false);
            // The obstacle starts disabled, so a later enabled state can only come from
            // SetObstacle.
            o->SetEnabled(false);
        }
        auto* area = go->AddComponent<DropArea>();
        if (withNode) area->lockPathPoint = Make("Node")->AddComponent<PathPoint>();
        area->sprites = {Make("Frame0", &go->transform())->AddComponent<engine::SpriteRenderer>(),
                         Make("Frame1", &go->transform())->AddComponent<engine::SpriteRenderer>()};
        area->damageBonus = Make("DamageMarker", &go->transform());
        area->bonus = CurrentDropAreaBonus::Damage;
        area->ps = Make("Selection", &go->transform());
        go->SetActive(true);
        return area;
    }
};

TEST_F(DropAreaTest, AvailabilityChangesTheLookOnlyOnAnEdge) {
    struct Case {
        const char* name;
        DropAreaViewState from;
        bool write;
        DropAreaViewState to;
        bool colliderOn;
    };
    const Case cases[] = {
        {"a free spot becomes unbuildable", DropAreaViewState::VISIBLE, false, DropAreaViewState::UNAVALEBLE, false},
        {"an unbuildable spot is shown again", DropAreaViewState::UNAVALEBLE, true, DropAreaViewState::VISIBLE, true},
        {"a selected spot that becomes unbuildable is hidden", DropAreaViewState::SELECT, false,
         DropAreaViewState::UNAVALEBLE, false},
        {"a selected spot made available stays selected", DropAreaViewState::SELECT, true, DropAreaViewState::SELECT,
         true},
        {"an unbuildable spot written unbuildable stays so", DropAreaViewState::UNAVALEBLE, false,
         DropAreaViewState::UNAVALEBLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropArea* area = MakeArea(true, true);
        // The starting look is set first because the result depends on it: writing true turns
        // UNAVALEBLE into VISIBLE but leaves SELECT alone, so a selection is not lost.
        area->SetVisibleState(c.from);
        area->SetAvailiable(c.write);
        EXPECT_EQ(area->Availiable(), c.write);
        EXPECT_EQ(area->myState, c.to);
        EXPECT_EQ(area->mCol()->enabled(), c.colliderOn);
        for (const auto& s : area->sprites) EXPECT_EQ(s->enabled(), c.to != DropAreaViewState::UNAVALEBLE);
        EXPECT_EQ(area->ps->activeSelf(), c.to == DropAreaViewState::SELECT);
    }
}

TEST_F(DropAreaTest, TheLooksTintTheFrameAndShowTheBonusMarker) {
    DropArea* area = MakeArea(false, false);
    // Hiding the spot first makes the marker's return with VISIBLE a real change.
    area->SetVisibleState(DropAreaViewState::UNAVALEBLE);
    EXPECT_FALSE(area->damageBonus->activeSelf());
    area->SetVisibleState(DropAreaViewState::VISIBLE);
    EXPECT_TRUE(area->damageBonus->activeSelf());
    EXPECT_EQ(area->sprites[0]->color, engine::Color(1, 1, 1, 0.5f));
    area->SetVisibleState(DropAreaViewState::SELECT);
    EXPECT_EQ(area->sprites[1]->color, engine::Color(0.2f, 1, 0.717f, 1));
}

TEST_F(DropAreaTest, TheObstacleBlocksTheSpotAndItsNodeAndMayAskForThePathCheck) {
    int checks = 0;
    // The handler writes to a local counter, so it has to be removed before the test ends. The
    // same object and key name identify it at removal.
    const Messenger<>::Handler count{engine::DelegateKey{this, "check"}, [&] { ++checks; }};
    Messenger<>::AddListener(GameEvents::BUILD_TOWER_IN_PATH, count);
    struct Case {
        bool node, obstacle, enable, send;
    };
    const Case cases[] = {
        {true, true, true, true}, {true, true, false, true}, {true, true, true, false},
        {false, true, true, true}, {true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.node << c.obstacle << c.enable << c.send);
        DropArea* area = MakeArea(c.node, c.obstacle);
        // A row that switches the obstacle off needs it on beforehand, or its checks would pass
        // without any work done. This preparation sends no message, and the counter is reset
        // afterwards as well.
        if (!c.enable) area->SetObstacle(true, false);
        checks = 0;
        // The message depends only on the second argument: switching off with send set also counts
        // one check, and switching on without it counts none.
        area->SetObstacle(c.enable, c.send);
        EXPECT_EQ(area->IsBusy(), c.enable);
        // Without a node the spot counts as busy for the path check whatever it holds.
        EXPECT_EQ(area->Busy(), c.node ? c.enable : true);
        if (c.node) {
            EXPECT_EQ(area->lockPathPoint->IsBusy, c.enable);
        }
        if (c.obstacle) {
            // Rows without an obstacle skip this part, yet the spot is still expected to be busy,
            // so that flag does not rest on the obstacle.
            EXPECT_EQ(area->obstacle()->enabled(), c.enable);
            EXPECT_EQ(area->IsObstacle(), c.enable);
        }
        EXPECT_EQ(checks, c.send ? 1 : 0);
    }
    Messenger<>::RemoveListener(GameEvents::BUILD_TOWER_IN_PATH, count);
}

} // namespace
