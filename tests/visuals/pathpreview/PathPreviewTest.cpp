// The route preview on a level with a flying-only gap crossed by an off-mesh link:
// the walk to the core and back to the start, the jump across the link without a
// trail, and the re-plans on each of their events before and after a carved obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/content/Content.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/object/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "visuals/PathShower.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// On the trail: counts the times it is switched off while the walker itself stays on.
class TrailProbe : public engine::Component {
public:
    int cuts = 0;
    void OnDisable() override {
        if (transform()->parent()->gameObject()->activeSelf()) ++cuts;
    }
    template <class V> void Fields(V&) {}
};

class PathPreviewTest : public testing_support::EngineFixture {
protected:
    void Load() {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelPreview"));
        engine::GameObject* go = engine::GameObject::Find("PathShower");
        ASSERT_NE(go, nullptr);
        shower = go->GetComponent<PathShower>();
        ASSERT_NE(shower, nullptr);
        agent = shower->agent.get();
        ASSERT_NE(agent, nullptr);
        trail = engine::GameObject::Find("Trail")->AddComponent<TrailProbe>();
        start = go->transform().position();
        core = engine::GameObject::Find("PointOfPath_down")->transform().position();
    }
    // "game_start", then the two frames before the walk.
    void StartWalk() {
        Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet);
        Step(3);
    }
    Vector3 Where() const { return shower->transform()->position(); }
    static float Flat(Vector3 a, Vector3 b) {
        a.y = b.y = 0;
        return (a - b).magnitude();
    }
    float MaxZOfRoute() const {
        float m = -1e9f;
        for (const Vector3& c : agent->path().corners()) m = std::max(m, c.z);
        return m;
    }
    // A carving wall across the right bank at x = 6 from the far side up to zTo.
    void Wall(float zTo) {
        auto* go = Make("Tower");
        const float zFrom = -3.5f;
        go->transform().SetPosition({6, 1, (zFrom + zTo) * 0.5f});
        go->AddComponent<engine::NavMeshObstacle>()->SetSize({1, 2, zTo - zFrom});
    }

    PathShower* shower = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    TrailProbe* trail = nullptr;
    Vector3 start, core;
};

TEST_F(PathPreviewTest, WalksThroughTheLinkToTheCoreThenStartsOver) {
    Load();
    EXPECT_EQ(engine::NavMesh::avoidancePredictionTime(), PathShower::kAvoidancePredictionTime);
    Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet);
    Step(1);
    EXPECT_FALSE(agent->enabled()) << "it waits two frames after the game start";
    Step(2);
    ASSERT_TRUE(agent->isActiveAndEnabled());
    EXPECT_NEAR(agent->destination().x, core.x, 0.5f);

    float longestStep = 0, nearestToCore = 1e9f;
    bool backAtStart = false;
    for (int i = 0; i < 600 && !backAtStart; ++i) {
        const Vector3 before = Where();
        Step();
        const float step = Flat(Where(), before);
        nearestToCore = std::min(nearestToCore, Flat(Where(), core));
        if (nearestToCore < 1.5f && Flat(Where(), start) < 0.1f) backAtStart = true;
        else longestStep = std::max(longestStep, step);
    }
    EXPECT_GT(longestStep, 4.0f) << "the gap is crossed in one frame";
    EXPECT_EQ(trail->cuts, 1) << "no trail across the gap";
    EXPECT_TRUE(backAtStart) << "reached the core and starts over";
    EXPECT_TRUE(agent->isActiveAndEnabled());
    EXPECT_NEAR(agent->destination().x, core.x, 0.5f);
}

TEST_F(PathPreviewTest, EachEventPlansTheWayAgain) {
    struct Case {
        const char* event;
        int framesAfter; // a destination is planned at the next navigation update; a reload two ends of frame later
    };
    const Case cases[] = {{GameEvents::TowerBuild, 1}, {GameEvents::TimeScaleUpdate, 1}, {GameEvents::ReloadMovement, 2}};
    auto raise = [](const std::string& event) {
        if (event == GameEvents::TowerBuild) Messenger<TowerBase*>::Broadcast(event, nullptr, kQuiet);
        else if (event == GameEvents::TimeScaleUpdate) Messenger<float>::Broadcast(event, 1.0f, kQuiet);
        else Messenger<>::Broadcast(event, kQuiet);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Load();
        StartWalk();
        Step(20);
        const float x = Where().x;
        EXPECT_LT(MaxZOfRoute(), 1.0f) << "the straight way first";

        // A wall with a gap on the far side: the walker goes on, around it.
        Wall(1.5f);
        raise(c.event);
        Step(c.framesAfter);
        EXPECT_GT(MaxZOfRoute(), 1.5f) << "round the wall";
        EXPECT_GE(Where().x, x - 0.01f) << "not sent back";

        // The wall closed: no way to the core, the walk starts over from the start.
        Wall(3.5f);
        raise(c.event);
        Step(c.framesAfter);
        Step(1);
        EXPECT_LT(Flat(Where(), start), 0.1f);
        EXPECT_TRUE(agent->isActiveAndEnabled());
        EXPECT_NEAR(agent->destination().x, core.x, 0.5f);
    }
}

TEST_F(PathPreviewTest, WithTheExitShownTheLoopIsStartCoreExit) {
    Load();
    shower->showExit = true;
    const Vector3 exit = engine::GameObject::Find("PointOfPath_upSpawn")->transform().position();
    StartWalk();
    // The legs in order, each noted when the walker's destination changes.
    std::vector<std::string> legs;
    auto leg = [&]() -> std::string {
        const Vector3 d = agent->destination();
        if (Flat(d, core) < 1) return "core";
        if (Flat(d, exit) < 1) return "exit";
        return "?";
    };
    legs.push_back(leg());
    bool restarted = false;
    for (int i = 0; i < 1200 && legs.size() < 3; ++i) {
        const Vector3 before = Where();
        Step();
        if (Flat(before, start) > 1 && Flat(Where(), start) < 0.1f) restarted = true;
        if (!agent->pathPending() && leg() != legs.back()) legs.push_back(leg());
    }
    EXPECT_EQ(legs, (std::vector<std::string>{"core", "exit", "core"}));
    EXPECT_TRUE(restarted) << "back at the start after the exit";
    EXPECT_EQ(trail->cuts, 2) << "the gap crossed both ways without a trail";
}

TEST_F(PathPreviewTest, WithTheExitShownAReloadSendsItToTheExitUntilTheNextCheck) {
    Load();
    shower->showExit = true;
    const Vector3 exit = engine::GameObject::Find("PointOfPath_upSpawn")->transform().position();
    StartWalk();
    Step(20);
    Messenger<>::Broadcast(GameEvents::ReloadMovement, kQuiet);
    StepSeconds(3);
    EXPECT_LT(Flat(Where(), exit), 1.5f) << "it waits at the exit";
    Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, 2.0f, kQuiet);
    Step(1);
    EXPECT_LT(Flat(agent->destination(), core), 1.0f) << "the check sends it on to the core";
}

TEST_F(PathPreviewTest, TwoReloadsInOneFrameRunOneReplan) {
    Load();
    StartWalk();
    Step(20);
    Wall(3.5f);
    log.Clear();
    Messenger<>::Broadcast(GameEvents::ReloadMovement, kQuiet);
    Messenger<>::Broadcast(GameEvents::ReloadMovement, kQuiet);
    Step(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "NoPath"), 1);
    EXPECT_LT(Flat(Where(), start), 0.1f);
}

TEST_F(PathPreviewTest, BeforeTheGameStartsTheWalkerStays) {
    Load();
    Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, 0.0f, kQuiet);
    Messenger<>::Broadcast(GameEvents::ReloadMovement, kQuiet);
    Step(5);
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(Where(), start);
}

} // namespace
