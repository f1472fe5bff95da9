// Bridges on the drop test level (two routes to the core, the upper one over the
// bridge's node): the wave schedule, the order of way and animation in both
// directions, when the path check runs, a closing that waits while it would cut
// the way, the platform's build spots, the stealth bridge's shimmer, the sliding
// platform and the stealth display copy.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "level/BlockingPlatform.h"
#include "level/BridgePathBlocker.h"
#include "level/BridgePathBlockerVisual.h"
#include "level/StealthBrige.h"
#include "level/drop/DropKit.h"

using namespace game;

namespace {

// Builds small bridges in code, moves them by broadcasting wave starts or by calling Block and
// UnBlock on the view, then steps time and compares node, obstacle, doors and materials with the
// expected state. The bridge tests go through the fixture's helpers, which share the door, the
// obstacle and a counter of path check messages. Tests of the views alone count their completion
// events in local variables. The time steps are chosen around the lengths of the animations, so
// changing an animation's duration means changing them too.
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class BridgeTest : public drop_test::DropKit {
protected:
    void SetUp() override {
        DropKit::SetUp();
        // Added after the base set-up, so messages sent while the level is being built are not
        // counted; TearDown undoes the two steps in reverse order.
        Messenger<>::AddListener(GameEvents::BUILD_TOWER_IN_PATH, checkHandler);
    }
    void TearDown() override {
        Messenger<>::RemoveListener(GameEvents::BUILD_TOWER_IN_PATH, checkHandler);
        DropKit::TearDown();
    }

    // A bridge over node A2 with a door view; its first frame has run.
    BridgePathBlocker* MakeBridge(bool closed, std::vector<int> schedule) {
        engine::GameObject* go = Make("BridgeLogic");
        engine::GameObject* viewGo = Make("View", &go->transform());
        door = Make("Door", &viewGo->transform());
        auto* view = viewGo->AddComponent<BridgePathBlockerVisual>();
        view->door = door;
        auto* b = go->AddComponent<BridgePathBlocker>();
        b->dropArea = dynamic_cast<PathBlockerDropArea*>(Spot("Bridge"));
        // The fixture keeps only the latest obstacle and door, so Closed and Open are meaningful
        // just for the bridge made last.
        obstacle = Make("Blocker");
        b->obstacle = obstacle;
        // The start state and the schedule must be in place before the first step, because the
        // bridge takes its starting position from them.
        b->isBlock = closed;
        b->levelsSwithBridge = std::move(schedule);
        Step(1);
        StepSeconds(1.0f);
        return b;
    }
    // Sends the wave number and then lets a full second pass, enough for the door's move to end;
    // tests that look at the move itself broadcast directly instead.
    void Wave(int n) {
        Messenger<int, bool>::Broadcast(GameEvents::WaveStart, n, false, kQuiet);
        StepSeconds(1.0f);
    }
    // Not the opposite of Open: each needs the flag, the node and the obstacle to agree, so during
    // a move, or when one of them lags behind, both return false.
    bool Closed(const BridgePathBlocker* b) const {
        return b->isBlock && Node("A2")->IsBusy && obstacle->activeSelf();
    }
    bool Open(const BridgePathBlocker* b) const {
        return !b->isBlock && !Node("A2")->IsBusy && !obstacle->activeSelf();
    }

    // A stealth look with its two materials, one mesh and two doors, woken up.
    template <class View> View* MakeStealthView(const char* name) {
        engine::GameObject* go = Make(name);
        // Kept inactive while it is put together, so that the view wakes up at the later
        // SetActive(true) with its materials, mesh and doors already assigned.
        go->SetActive(false);
        auto* view = go->AddComponent<View>();
        view->StealthMaterial = std::make_shared<engine::Material>("stealth");
        view->NormalMaterial = std::make_shared<engine::Material>("normal");
        engine::GameObject* mesh = Make("Mesh", &go->transform());
        view->myMeshesRenderers = {mesh->AddComponent<engine::MeshRenderer>()};
        view->door1 = Make("Door1", &go->transform());
        view->door2 = Make("Door2", &go->transform());
        go->SetActive(true);
        return view;
    }

    engine::GameObject* door = nullptr;
    engine::GameObject* obstacle = nullptr;
    int checks = 0;
    Messenger<>::Handler checkHandler{engine::DelegateKey{this, "check"}, [this] { ++checks; }};
};

// Zero switches reached counts as even. With {3, 5}, waves 1 and 2 have reached none and are
// closed, waves 3 and 4 have reached one and are open, and from wave 5 two are reached and it is
// closed again. The bridge is made open, so the first wave already has to close it for {3, 5} and
// for the empty schedule.
TEST_F(BridgeTest, TheScheduleClosesAtAnEvenNumberOfSwitchesReached) {
    struct Case {
        std::vector<int> schedule;
        std::string expected; // per wave from 1: C closed, O open
    };
    const Case cases[] = {{{3, 5}, "CCOOCC"}, {{1, 4}, "OOOCCC"}, {{}, "CCCCCC"}};
    for (const Case& c : cases) {
        BridgePathBlocker* b = MakeBridge(false, c.schedule);
        GameStart();
        std::string got;
        for (int wave = 1; wave <= 6; ++wave) {
            Wave(wave);
            // A '?' marks a half-switched bridge, so a mixed state fails the comparison instead of
            // passing for open or closed.
            got += Closed(b) ? 'C' : Open(b) ? 'O' : '?';
        }
        EXPECT_EQ(got, c.expected) << "schedule of " << c.schedule.size() << " switches";
        engine::Destroy(b->gameObject());
        // The obstacle is not a child of the bridge's object and has to be destroyed separately.
        engine::Destroy(obstacle);
        // Every case ends closed, and the busy flag belongs to the level's node, so without this
        // reset the next case would start with its way blocked.
        Node("A2")->IsBusy = false;
        Step(1);
    }
}

TEST_F(BridgeTest, TheWayIsClosedThroughBothAnimations) {
    // With {2}, wave 1 has reached no switch and closes the bridge, and wave 2 has reached one and
    // opens it, so one bridge shows both directions.
    BridgePathBlocker* b = MakeBridge(false, {2});
    GameStart();
    ASSERT_TRUE(Open(b));
    const float openY = door->transform().localPosition().y;
    EXPECT_FLOAT_EQ(openY, -3.5f);
    // Broadcast directly because Wave would run a whole second and hide the single frame in which
    // the node is blocked but the door still stands at -3.5.
    Messenger<int, bool>::Broadcast(GameEvents::WaveStart, 1, false, kQuiet);
    Step(1);
    EXPECT_TRUE(Node("A2")->IsBusy) << "closing blocks the node before the door moves";
    EXPECT_FLOAT_EQ(door->transform().localPosition().y, openY);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(door->transform().localPosition().y, -0.5f);

    Messenger<int, bool>::Broadcast(GameEvents::WaveStart, 2, false, kQuiet);
    StepSeconds(0.3f);
    EXPECT_TRUE(Node("A2")->IsBusy) << "the way stays closed while the door sinks";
    EXPECT_TRUE(obstacle->activeSelf());
    // Now 0.7 seconds into the opening: the door is down, and only then are the node and the
    // obstacle released.
    StepSeconds(0.4f);
    EXPECT_TRUE(Open(b));
}

// The exact counts, 0, 1 and 2, catch a switch that sends no check as well as one that sends it
// twice.
TEST_F(BridgeTest, NoCheckRunsBeforeTheFirstWaveAndEverySwitchRunsOneAfter) {
    BridgePathBlocker* b = MakeBridge(true, {1, 2});
    ASSERT_TRUE(Closed(b));
    EXPECT_EQ(checks, 0) << "the scene's start state sends nothing";
    Wave(1);
    EXPECT_TRUE(Open(b)) << "one switch reached: open";
    EXPECT_EQ(checks, 1);
    Wave(2);
    EXPECT_TRUE(Closed(b));
    EXPECT_EQ(checks, 2);
}

// Towers built while the bridge is open may leave it the only way: its closing waits for a check
// that allows it, and the way is never cut.
TEST_F(BridgeTest, AClosingWaitsWhileItWouldCutTheWay) {
    BridgePathBlocker* b = MakeBridge(false, {1, 2});
    GameStart();
    Wave(1);
    ASSERT_TRUE(Open(b));
    // With the lower route taken, the bridge's node is the only way left, which is why the
    // bridge's own spot turns unavailable.
    Spot("SpotB")->SetObstacle(true, true); // a tower on the lower route
    ASSERT_EQ(Spot("Bridge")->myState, DropAreaViewState::UNAVALEBLE);

    // Two switches are reached, an even number, so a closing is due here.
    Wave(2);
    // Twice the time other tests allow for a whole move, so a bridge still open is waiting and not
    // merely animating.
    StepSeconds(2.0f);
    EXPECT_TRUE(b->ClosingWaits());
    EXPECT_FALSE(Node("A2")->IsBusy);
    EXPECT_FALSE(obstacle->activeSelf());
    EXPECT_TRUE(builder->CheckCalculete()) << "the way stays open";

    // No further wave is sent: freeing the spot alone has to let the waiting closing go through.
    Spot("SpotB")->SetObstacle(false, true); // the tower is sold and its spot freed
    StepSeconds(1.0f);
    EXPECT_FALSE(b->ClosingWaits());
    EXPECT_TRUE(Closed(b));
    EXPECT_TRUE(builder->CheckCalculete());
    EXPECT_FALSE(Spot("SpotB")->Availiable()) << "now the lower route is the only one";
}

// This bridge has neither a drop area nor an obstacle of its own; what is checked is the platform
// below it and the spot handed to that platform. With {1} it is closed until wave 1 opens it.
TEST_F(BridgeTest, APlatformGovernsItsBuildSpots) {
    engine::GameObject* go = Make("PlatformLogic");
    engine::GameObject* platformGo = Make("Platform", &go->transform());
    auto* platform = platformGo->AddComponent<BlockingPlatform>();
    DropArea* side = Spot("SpotSide");
    platform->dropAreas = {side};
    auto* b = go->AddComponent<BridgePathBlocker>();
    b->isBlock = true;
    b->levelsSwithBridge = {1};
    Step(3);
    EXPECT_FLOAT_EQ(platformGo->transform().localPosition().y, -0.1f) << "the start state takes no time";
    EXPECT_FALSE(side->Availiable());
    EXPECT_TRUE(side->IsBusy());
    EXPECT_TRUE(side->IsObstacle());

    Messenger<int, bool>::Broadcast(GameEvents::WaveStart, 1, false, kQuiet);
    StepSeconds(0.5f);
    EXPECT_TRUE(platformGo->activeSelf()) << "later moves take a second";
    // The spot stays taken for the whole move and is released only at its end, so nothing can be
    // built under a platform that is still sinking.
    EXPECT_FALSE(side->Availiable());
    StepSeconds(0.7f);
    EXPECT_FALSE(platformGo->activeSelf()) << "a sunk platform hides";
    EXPECT_TRUE(side->Availiable());
    EXPECT_FALSE(side->IsBusy());
    EXPECT_FALSE(side->IsObstacle());
}

TEST_F(BridgeTest, AStealthBridgeOpenedDuringItsShimmerFadesFromWhereItWas) {
    auto* view = MakeStealthView<StealthBrige>("Stealth");
    Step(1);
    ASSERT_TRUE(view->matStealth);
    EXPECT_TRUE(view->matStealth->IsKeywordEnabled("_Stealth"));
    // The view writes its changing value into this copy, so the material it was given keeps its
    // own.
    EXPECT_NE(view->matStealth, view->StealthMaterial) << "its own copy";
    int blocked = 0, opened = 0;
    view->BlockComplete.Add({engine::DelegateKey{this, "b"}, [&] { ++blocked; }});
    view->UnBlockComplete.Add({engine::DelegateKey{this, "u"}, [&] { ++opened; }});

    view->Block();
    StepSeconds(3.05f);
    EXPECT_EQ(blocked, 1);
    EXPECT_NEAR(view->matStealth->GetFloat("_Stealth"), 0.82f, 5e-3f);
    StepSeconds(2.5f);
    // Taken in the middle of the shimmer as the fade's starting value; one second after UnBlock
    // the value has to lie between this and the final 0.6.
    const float during = view->matStealth->GetFloat("_Stealth");
    EXPECT_LT(during, 0.82f);
    EXPECT_GT(during, 0.72f);

    view->UnBlock();
    StepSeconds(1.0f);
    const float fading = view->matStealth->GetFloat("_Stealth");
    EXPECT_LT(fading, during);
    EXPECT_GT(fading, 0.6f);
    StepSeconds(1.1f);
    EXPECT_NEAR(view->matStealth->GetFloat("_Stealth"), 0.6f, 1e-3f);
    // The normal material is back once the fade has ended, about two seconds in; the opened count
    // is read a second later.
    EXPECT_EQ(view->myMeshesRenderers[0]->sharedMaterial(), view->NormalMaterial);
    StepSeconds(1.0f);
    EXPECT_EQ(opened, 1);
    // Long enough for a shimmer that had survived UnBlock to move the value away from 0.6.
    StepSeconds(6.0f);
    EXPECT_NEAR(view->matStealth->GetFloat("_Stealth"), 0.6f, 1e-3f) << "the shimmer does not come back";
}

TEST_F(BridgeTest, ASlidingPlatformFiresItsEngineOnlyWhileItMoves) {
    engine::GameObject* go = Make("Slide");
    auto* view = go->AddComponent<MoveBrige>();
    engine::GameObject* platform = Make("Platform", &go->transform());
    engine::GameObject* in = Make("EngineIn", &go->transform());
    engine::GameObject* out = Make("EngineOut", &go->transform());
    // Both engines start switched off, so one found active later was switched on by the view.
    in->SetActive(false);
    out->SetActive(false);
    view->movePlatform = platform;
    view->engineIn = in;
    view->engineOut = out;
    Step(1);
    int blocked = 0, opened = 0;
    view->BlockComplete.Add({engine::DelegateKey{this, "b"}, [&] { ++blocked; }});
    view->UnBlockComplete.Add({engine::DelegateKey{this, "u"}, [&] { ++opened; }});

    // One direction of travel: the member function that starts it, the engine expected to fire and
    // the x position where the platform stops.
    struct Leg {
        const char* name;
        void (MoveBrige::*run)();
        engine::GameObject* engine;
        float endX;
    };
    // The order matters: the opening leg starts from the -6 where the closing leg left the
    // platform.
    for (const Leg& leg : {Leg{"closing", &MoveBrige::Block, out, -6.0f}, Leg{"opening", &MoveBrige::UnBlock, in, 0.0f}}) {
        SCOPED_TRACE(leg.name);
        (view->*leg.run)();
        StepSeconds(1.0f);
        EXPECT_TRUE(leg.engine->activeSelf()) << "the engine fires while the platform slides";
        // One second into a slide that is over by 2.1 seconds, the platform must still be more
        // than half a unit from its end.
        EXPECT_GT(std::abs(platform->transform().localPosition().x - leg.endX), 0.5f) << "half way";
        StepSeconds(1.1f);
        EXPECT_FALSE(leg.engine->activeSelf());
        EXPECT_NEAR(platform->transform().localPosition().x, leg.endX, 1e-3f);
    }
    EXPECT_FALSE(in->activeSelf());
    EXPECT_FALSE(out->activeSelf());
    // Read after both legs, so each event must have fired exactly once, and not also for the
    // opposite direction.
    EXPECT_EQ(blocked, 1);
    EXPECT_EQ(opened, 1);
}

// Block is never called here: the copy starts closing by itself. The doors grow first, to a scale
// of 1.5 after about a second, then the stealth value rises to 0.7 by about three seconds and
// starts to shimmer.
TEST_F(BridgeTest, TheDisplayCopyClosesItselfInRealTime) {
    auto* view = MakeStealthView<StealthBrigeForHelper>("Display");
    engine::GameObject* d1 = view->door1.get();
    engine::GameObject* d2 = view->door2.get();
    // A paused game: the copy runs on real time all the same.
    engine::Time::SetTimeScale(0.0f);
    Step(1);
    ASSERT_TRUE(view->matStealth);
    EXPECT_EQ(view->myMeshesRenderers[0]->sharedMaterial(), view->matStealth) << "its own copy from the first frame";
    StepSeconds(1.05f);
    EXPECT_NEAR(d1->transform().localScale().y, 1.5f, 1e-3f);
    EXPECT_NEAR(d2->transform().localScale().y, 1.5f, 1e-3f);
    StepSeconds(2.05f);
    EXPECT_NEAR(view->matStealth->GetFloat("_Stealth"), 0.7f, 5e-3f);
    StepSeconds(2.5f);
    const float shimmer = view->matStealth->GetFloat("_Stealth");
    EXPECT_LT(shimmer, 0.7f);
    EXPECT_GT(shimmer, 0.66f);

    // Opening runs the other way round: the material fades back to 0.6 in about two seconds, and
    // by a second later the doors have shrunk to 0.1.
    view->UnBlock();
    StepSeconds(2.05f);
    EXPECT_NEAR(view->matStealth->GetFloat("_Stealth"), 0.6f, 1e-3f);
    EXPECT_EQ(view->myMeshesRenderers[0]->sharedMaterial(), view->NormalMaterial);
    StepSeconds(1.05f);
    EXPECT_NEAR(d1->transform().localScale().y, 0.1f, 1e-3f);
    EXPECT_NEAR(d2->transform().localScale().y, 0.1f, 1e-3f);
    // The time scale is set through a static call and not on this test's objects, so it is put
    // back to normal before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
