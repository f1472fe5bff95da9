// The builder's reading of walk graphs the level data gets wrong: a missing
// graph, missing kinds of node, a second node of a kind, and what the check
// does without a start or core node.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/PathPoint.h"
#include "level/TowerCreator.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Turns short node tables into a walk graph of PathPoint objects under "MainPathPoint", then adds
// a TowerCreator, which reads that graph as it is created. The tests compare the logged errors,
// allPoints and the link lists, and run the path check directly or through a broadcast. Build has
// to come before MakeBuilder and AreaOn, since the builder reads existing nodes and AreaOn looks
// its node up by name. A test that builds several graphs must destroy the old objects and clear
// the name map between rounds.
struct NodeSpec {
    const char* name;
    PathPointType type;
    std::vector<const char*> neighbours;
};

class GraphReadingTest : public testing_support::EngineFixture {
protected:
    // Nodes are all created before any link is made, so a spec may name a node listed after it. A
    // null neighbour becomes an empty link, and so would a misspelt name, because operator[]
    // inserts a null entry for it.
    void Build(const std::vector<NodeSpec>& specs) {
        engine::GameObject* root = Make("MainPathPoint");
        for (const NodeSpec& s : specs) {
            auto* p = Make(s.name, &root->transform())->AddComponent<PathPoint>();
            p->type = s.type;
            nodes[s.name] = p;
        }
        for (const NodeSpec& s : specs)
            for (const char* n : s.neighbours) nodes[s.name]->listMovePoints.emplace_back(n ? nodes[n] : nullptr);
    }
    // Creates the holder on first use. The holder exists before its spots do, so each spot is
    // appended to dropAreaList by hand.
    DropArea* AreaOn(const char* node) {
        if (!zones) zones = Make("DropAreas")->AddComponent<DropZonesController>();
        engine::GameObject* go = Make(std::string("Spot") + node, zones->transform());
        auto* area = go->AddComponent<DropArea>();
        area->lockPathPoint = nodes[node];
        zones->dropAreaList.emplace_back(area);
        return area;
    }
    TowerCreator* MakeBuilder() { return Make("Builder")->AddComponent<TowerCreator>(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.text);
        return out;
    }

    std::map<std::string, PathPoint*> nodes;
    // Null until AreaOn needs a holder; set it back to null once "DropAreas" is destroyed, or the
    // next spot would be parented to a dead object.
    DropZonesController* zones = nullptr;
};

using T = PathPointType;

TEST_F(GraphReadingTest, MissingGraphsAndKindsAreLoggedInOrder) {
    struct Case {
        const char* name;
        bool graph;
        std::vector<NodeSpec> specs;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"no graph object", false, {},
         {"Main Path Point does not found!!!", " findFinishPoint does not found!!! ",
          " findStartPoint does not found!!! ", " findBasePoint does not found!!! "}},
        {"only a start", true, {{"S", T::START_POINT, {}}},
         {" findFinishPoint does not found!!! ", " findBasePoint does not found!!! "}},
        {"a whole graph", true,
         {{"S", T::START_POINT, {"B"}}, {"B", T::BASE_POINT, {"E"}}, {"E", T::FINISH_POINT, {}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        nodes.clear();
        if (c.graph) Build(c.specs);
        TowerCreator* b = MakeBuilder();
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(b->allPoints.size(), c.specs.size());
        // Destroyed at once, so that the next case finds neither this builder nor this graph by
        // name. The first case has no graph, hence the test on root.
        engine::World::Current().DestroyImmediate(b->gameObject());
        if (engine::GameObject* root = engine::GameObject::Find("MainPathPoint"))
            engine::World::Current().DestroyImmediate(root);
    }
}

TEST_F(GraphReadingTest, ASecondNodeOfAKindIsDemotedAndTheReadingGoesOn) {
    Build({{"S", T::START_POINT, {"S2", "X"}},
           {"S2", T::START_POINT, {}},
           {"B", T::BASE_POINT, {}},
           {"B2", T::BASE_POINT, {}},
           {"E", T::FINISH_POINT, {}},
           {"E2", T::FINISH_POINT, {}},
           // Listed after the duplicates: still read, linked back and cleared before each search.
           {"X", T::NONE, {"B", "E"}}});
    TowerCreator* b = MakeBuilder();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"too many start points", "too many base points",
                                                  "too many finish points"}));
    for (const char* n : {"S2", "B2", "E2"}) EXPECT_EQ(nodes[n]->type, T::NONE) << n;
    EXPECT_EQ(b->startPathPoint.get(), nodes["S"]);
    EXPECT_EQ(b->basePathPoint.get(), nodes["B"]);
    EXPECT_EQ(b->allPoints.size(), 7u);
    ASSERT_FALSE(nodes["B"]->listMovePoints.empty());
    // B was specified without neighbours, so its first entry can only be a back link, here from X,
    // which is read after the duplicates.
    EXPECT_EQ(nodes["B"]->listMovePoints[0].get(), nodes["X"]);

    // X is the only way from the start to the core; a spot on it cannot be built, and a search
    // that went through X before is not taken for a wall by the next one.
    DropArea* onX = AreaOn("X");
    DropArea* onS2 = AreaOn("S2");
    // Blocking X leaves S with the dead end S2. Blocking S2 leaves S, X, B to the core and B, X, E
    // to the exit: X is crossed in both legs, so marks from the first search must be gone before
    // the second.
    Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_FALSE(onX->Availiable());
    EXPECT_TRUE(onS2->Availiable());
    Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(onS2->Availiable());
}

TEST_F(GraphReadingTest, EmptyNeighbourEntriesAreSkipped) {
    Build({{"S", T::START_POINT, {nullptr, "B"}}, {"B", T::BASE_POINT, {nullptr, "E"}}, {"E", T::FINISH_POINT, {}}});
    TowerCreator* b = MakeBuilder();
    EXPECT_TRUE(b->CheckCalculete());
    // The way from S to B is still open; the check fails because it also needs a way from the core
    // to the finish.
    nodes["E"]->IsBusy = true;
    EXPECT_FALSE(b->CheckCalculete());
}

TEST_F(GraphReadingTest, WithoutAStartOrCoreNodeTheCheckLeavesAvailabilityAlone) {
    for (PathPointType missing : {T::START_POINT, T::BASE_POINT}) {
        SCOPED_TRACE(static_cast<int>(missing));
        nodes.clear();
        zones = nullptr;
        // The missing kind is replaced by NONE, so the chain S, M, B, E keeps its shape and just
        // the role is absent.
        Build({{"S", missing == T::START_POINT ? T::NONE : T::START_POINT, {"M"}},
               {"M", T::NONE, {"B"}},
               {"B", missing == T::BASE_POINT ? T::NONE : T::BASE_POINT, {"E"}},
               {"E", T::FINISH_POINT, {}}});
        TowerCreator* b = MakeBuilder();
        DropArea* free = AreaOn("M");
        DropArea* hidden = AreaOn("E");
        // The two spots start in opposite states, so a check that wrote either value to both would
        // be noticed.
        hidden->SetAvailiable(false);
        int reloads = 0;
        Messenger<>::AddListener(GameEvents::ReloadMovement, {engine::DelegateKey{this, "r"}, [&] { ++reloads; }});
        // Drops the error MakeBuilder logged for the missing kind, leaving the count below to the
        // check alone.
        log.Clear();
        Messenger<>::Broadcast(GameEvents::GAME_STAR, MessengerMode::DONT_REQUIRE_LISTENER);
        // The handler captures this round's local counter by reference, so it has to be removed
        // before the round ends.
        Messenger<>::RemoveListener(GameEvents::ReloadMovement, {engine::DelegateKey{this, "r"}, [] {}});
        EXPECT_TRUE(free->Availiable());
        EXPECT_FALSE(hidden->Availiable());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "no start or core node"), 1);
        // Units re-plan anyway: the built spot's obstacle changed the mesh.
        EXPECT_EQ(reloads, 1);
        EXPECT_FALSE(b->CheckCalculete());
        for (const char* n : {"S", "M", "B", "E"}) EXPECT_FALSE(nodes[n]->IsBusy) << n;
        engine::World::Current().DestroyImmediate(b->gameObject());
        engine::World::Current().DestroyImmediate(engine::GameObject::Find("MainPathPoint"));
        engine::World::Current().DestroyImmediate(engine::GameObject::Find("DropAreas"));
    }
}

TEST_F(GraphReadingTest, TheRecursiveReadingListsEveryNodeOnceAndLinksItBack) {
    Build({{"S", T::START_POINT, {"M"}}, {"M", T::NONE, {"B", "S"}}, {"B", T::BASE_POINT, {"M"}}});
    TowerCreator* b = MakeBuilder();
    // Creating the builder has already read the graph. Emptying the list and cutting the links
    // back to S to M to B gives ReadAllPoints a one-way chain, so the back links counted below are
    // its own work.
    b->allPoints.clear();
    nodes["M"]->listMovePoints = {nodes["B"]};
    nodes["B"]->listMovePoints.clear();
    b->ReadAllPoints(nodes["S"]);
    ASSERT_EQ(b->allPoints.size(), 3u);
    EXPECT_EQ(b->allPoints[0].get(), nodes["S"]);
    EXPECT_EQ(b->allPoints[1].get(), nodes["M"]);
    EXPECT_EQ(b->allPoints[2].get(), nodes["B"]);
    EXPECT_EQ(nodes["M"]->listMovePoints.size(), 2u); // B, then S linked back
    EXPECT_EQ(nodes["B"]->listMovePoints.size(), 1u);
}

} // namespace
