// The test scenes' small probes, and the walk length a recording measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/content/Content.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITestDriver.h"
#include "level/Watcher.h"
#include "level/balancing/LevelProbes.h"
#include "level/balancing/RouteWalk.h"
#include "level/balancing/UnitForTesting.h"
#include "level/zones/LevelUnitsFixture.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "visuals/UnitVisual.h"

using namespace game;

namespace {

class ProbesTest : public testing_support::EngineFixture {
protected:
    // A failed assertion here returns from Load only; the calling test still runs its next line.
    void Load(const std::string& scene) {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, scene));
    }
};

struct LookCase {
    std::vector<engine::KeyCode> keys;
    engine::Vector3 direction; // with the object unturned: forward is +z, right is +x
};

} // namespace

TEST_F(ProbesTest, LookScriptMovesAlongItsAxesAtUnitLength) {
    // Two keys together must not move faster than one, so each axis of the diagonal gets
    // 1/sqrt(2), about 0.707. At speed 3 that is about 2.12 units per axis in a second.
    const float r = 1 / std::sqrt(2.0f);
    // D and A move along the object's forward axis and W against its right axis, so W gives -x
    // rather than +z.
    const std::vector<LookCase> cases = {
        {{}, {0, 0, 0}},
        {{engine::KeyCode::D}, {0, 0, 1}},
        {{engine::KeyCode::A}, {0, 0, -1}},
        {{engine::KeyCode::W}, {-1, 0, 0}},
        {{engine::KeyCode::D, engine::KeyCode::W}, {-r, 0, r}},
    };
    auto& input = engine.System<engine::InputSystem>();
    for (const auto& c : cases) {
        auto* go = Make("Walker");
        auto* look = go->AddComponent<PlayerLookTestScript>();
        look->speed = 3;
        for (auto k : c.keys) input.QueueKey(k, true);
        // One step lets the queued keys take effect before the start position is read. The ten
        // steps after it make exactly one second, so the distance moved equals direction times
        // speed.
        Step(1, 0.1f);
        const engine::Vector3 before = go->transform().position();
        Step(10, 0.1f);
        const engine::Vector3 moved = go->transform().position() - before;
        EXPECT_NEAR(look->MyMove.x, c.direction.x, 1e-4) << c.keys.size() << " keys";
        EXPECT_NEAR(look->MyMove.z, c.direction.z, 1e-4) << c.keys.size() << " keys";
        EXPECT_NEAR(moved.x, c.direction.x * 3, 1e-3);
        EXPECT_NEAR(moved.z, c.direction.z * 3, 1e-3);
        // The input system is shared by all cases, so the keys are released and a step is run
        // before the next walker is made; otherwise they would still be held for it.
        for (auto k : c.keys) input.QueueKey(k, false);
        Step(1, 0.1f);
        engine::Destroy(go);
    }
}

TEST_F(ProbesTest, NavigationCharacterPacesBetweenItsTwoPoints) {
    Load("TestLevelProbes");
    auto* pacer = engine::GameObject::Find("Pacer")->GetComponent<TestNavigationCharacter>();
    ASSERT_NE(pacer, nullptr);
    const engine::Vector3 a = pacer->start->position(), b = pacer->end->position();
    // The huge start values make the distance checks fail if the pacer never gets past its first
    // turn.
    float nearA = 1e9f, nearB = 1e9f;
    int lastTurns = 0, turnsAtB = 0;
    // A leg takes 16 / 4 = 4 seconds, so 20 seconds hold about five legs. That leaves room for the
    // four turns and two arrivals at b expected below.
    for (int i = 0; i < 1000; ++i) { // 20 s: 16 units each way at speed 4
        Step(1, 0.02f);
        const engine::Vector3 p = pacer->transform()->position();
        if (pacer->turns > 1) { // after setting out towards b once
            nearA = std::min(nearA, engine::Vector3::Distance(p, a));
            nearB = std::min(nearB, engine::Vector3::Distance(p, b));
        }
        // A turn is noticed by comparing the counter with the previous step's value, so lastTurns
        // may only be updated after this check. A side of false right after a turn marks an
        // arrival at b.
        if (pacer->turns != lastTurns && pacer->side == false) ++turnsAtB;
        lastTurns = pacer->turns;
    }
    EXPECT_GE(pacer->turns, 4);
    EXPECT_LT(nearA, 0.6f);
    EXPECT_LT(nearB, 0.6f);
    EXPECT_GE(turnsAtB, 2); // each arrival at b sends it back
}

TEST_F(ProbesTest, ProbeSceneMeasuresItsStraightStretch) {
    Load("TestLevelProbes");
    Step(2, 0.02f);
    auto* meter = engine::GameObject::Find("PaceMeter")->GetComponent<DistanceCalculator>();
    // The points stand a little above the mesh surface: the way up and down counts too.
    EXPECT_NEAR(meter->Distance, 16, 0.25);
    auto* markers = engine::GameObject::Find("Markers");
    EXPECT_EQ(markers->GetComponent<WaveWinner>()->wave, 2);
    // The reference stored in the scene must resolve to the very object that a lookup by name
    // finds, not to a copy.
    EXPECT_EQ(markers->GetComponent<StatsExtractor>()->MyObject.get(), engine::GameObject::Find("Pacer"));
}

TEST_F(ProbesTest, ProbeScreenShowsTheCountAndItsButtonRestarts) {
    Load("TestLevelProbes");
    Step(2, 0.02f);
    engine::UITestDriver driver(engine);
    EXPECT_EQ(driver.FindObject("ProbeScreen/Panel/Hp")->GetComponent<engine::UILabel>()->text, "10");
    // A Ref turns false once its object is destroyed, so it can be tested after the reload, where
    // a raw pointer would dangle.
    engine::Ref<engine::GameObject> before = engine::GameObject::Find("Pacer");
    ASSERT_TRUE(driver.Click("ProbeScreen/Panel/Restart"));
    // The reload is not checked until a few steps have run. A new Pacer must then exist while the
    // old one is gone, which tells a reload from a scene that merely stayed.
    Step(3, 0.02f);
    EXPECT_FALSE(before); // the scene's objects went with the reload
    EXPECT_NE(engine::GameObject::Find("Pacer"), nullptr);
}

namespace {

class PresenterTest : public testing_support::LevelUnitsFixture {
protected:
    void SetUp() override {
        LoadLevel("TestLevelWalk");
        zone = Make("Zone");
        // The zone starts far from where the tests put the unit, so nothing is inside it until a
        // test moves it.
        zone->transform().SetPosition({0, 0, 30});
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 4, 2};
        watcher = zone->AddComponent<Watcher>();
        label = Make("Hp")->AddComponent<engine::UILabel>();
        auto* go = Make("Presenter");
        // The presenter is built inactive so that its maximum, label and watcher are in place
        // before it wakes up. Activating it first would let it start without them.
        go->SetActive(false);
        presenter = go->AddComponent<TDTestPresenter>();
        presenter->countmaxHp = 1;
        presenter->labelHp = label;
        presenter->watcher = watcher;
        go->SetActive(true);
        Step(1);
    }

    engine::GameObject* zone = nullptr;
    Watcher* watcher = nullptr;
    engine::UILabel* label = nullptr;
    TDTestPresenter* presenter = nullptr;
};

} // namespace

// Entering and leaving each count as an update and each takes one from hp. From a maximum of 1 the
// count goes 1, 0, -1, with no stop at zero.
TEST_F(PresenterTest, EveryZoneUpdateCountsDownBelowZero) {
    EXPECT_EQ(presenter->hp, 1);
    EXPECT_EQ(label->text, "1");
    TakeOut({-6, 0, 0});
    MoveTo(zone, {-6, 0, 0}); // enters
    EXPECT_EQ(presenter->hp, 0);
    MoveTo(zone, {0, 0, 30}); // leaves
    EXPECT_EQ(presenter->hp, -1);
    EXPECT_EQ(label->text, "-1");
}

TEST_F(PresenterTest, StopsListeningWhenDestroyed) {
    TakeOut({-6, 0, 0});
    // The label sits on its own object, so it outlives the presenter and its text can still be
    // read.
    engine::Ref<engine::UILabel> kept = label;
    engine::Destroy(presenter->gameObject());
    Step(1);
    MoveTo(zone, {-6, 0, 0}); // an update after the presenter has gone counts nowhere
    // The watcher did register the unit, so the unchanged text shows that the presenter stopped
    // listening, not that no update happened.
    EXPECT_EQ(watcher->units.size(), 1u);
    EXPECT_EQ(kept->text, "1");
}

TEST_F(PresenterTest, RestartLoadsTheSceneAgain) {
    // One object was made by the test and the other came with the scene; both must go, so the
    // restart replaces the whole scene.
    engine::Ref<engine::GameObject> madeHere = presenter->gameObject();
    engine::Ref<engine::GameObject> fromScene = engine::GameObject::Find("Path");
    presenter->Restart();
    Step(3);
    EXPECT_FALSE(madeHere);
    EXPECT_FALSE(fromScene);
    EXPECT_NE(engine::GameObject::Find("Path"), nullptr);
    EXPECT_EQ(engine.System<engine::SceneManager>().GetActiveScene()->name, "TestLevelWalk");
}

namespace {

class CountingVisual : public UnitVisual {
public:
    std::vector<std::pair<int, DamageType>> hits;
    // Records the call instead of passing it to the base class, so no visuals are needed to count
    // hits.
    void OnTakeDamage(int damage, DamageType type) override { hits.emplace_back(damage, type); }
};

} // namespace

TEST_F(ProbesTest, DamageProbeHitsTheViewOncePerPeriod) {
    auto* view = Make("Unit")->AddComponent<CountingVisual>();
    auto* probe = Make("Probe")->AddComponent<TackeDamageVisualScript>();
    probe->visual = view;
    probe->timePerDamage = 2;
    // With a period of 2 a third hit would need more than 6 seconds, so stopping at 5.01 leaves a
    // wide margin on both sides.
    StepSeconds(5.01f, 0.1f); // hits after more than 2 s and more than 4 s
    ASSERT_EQ(view->hits.size(), 2u);
    EXPECT_EQ(view->hits[0], std::make_pair(1, DamageType::NORMAL));
    EXPECT_EQ(probe->hits, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "last time "), 2);
}

namespace {
struct WalkCase {
    const char* level;
    bool outAndBack; // the route returns beside its start
};
} // namespace

TEST_F(ProbesTest, WalkLengthFollowsTheWholeRoute) {
    for (const WalkCase c : {WalkCase{"TestLevelBuild", false}, WalkCase{"Level1", true}}) {
        Load(c.level);
        Step(1, 0.02f);
        std::string problem;
        const auto route = WalkGraphRoute(problem);
        ASSERT_TRUE(problem.empty()) << c.level << ": " << problem;
        ASSERT_GE(route.size(), 2u);
        float straight = 0;
        // The sum of the straight pieces is the reference. The walk may be up to half as long
        // again where it bends round obstacles, but may fall short by only 1 percent.
        for (size_t i = 1; i < route.size(); ++i) straight += engine::Vector3::Distance(route[i - 1], route[i]);
        const float walked = RouteWalkLength(route);
        EXPECT_GE(walked, 0.99f * straight) << c.level;
        EXPECT_LE(walked, 1.5f * straight) << c.level;
        if (c.outAndBack) {
            // On this route the ends lie close together, so a measure taken straight from start to
            // end would be tiny. Requiring ten times that gap proves the points in between were
            // walked.
            EXPECT_GT(walked, 10 * engine::Vector3::Distance(route.front(), route.back())) << c.level;
        }
    }
}
