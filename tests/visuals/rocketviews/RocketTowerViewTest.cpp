// The rocket tower's view with the real tower on the test level's spot and a
// unit walking past: when and where each rocket's share lands, salvos in one
// frame, the fallback without targets, and the rocket loop sound.
#include <gtest/gtest.h>

#include <map>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/storage/Settings.h"
#include "visuals/RocketTowerVisual.h"
#include "visuals/gaussviews/TowerViewScene.h"

using namespace game;
using engine::Vector3;

namespace {

// Starts and stops of the rocket loop sound.
struct LoopCount {
    int starts = 0, stops = 0;
    void On(std::string name, float volume, bool start) {
        if (name != "rocket_loop2") return;
        EXPECT_FLOAT_EQ(volume, 0.1f);
        ++(start ? starts : stops);
    }
};

// What became of each rocket of the view's pool, frame by frame.
struct RocketWatch {
    struct Life {
        int64_t launched = -1, exploded = -1;
        Vector3 explodedAt, unitAt;
    };
    std::map<const RocketTowerProjectile*, Life> lives;
    std::vector<const RocketTowerProjectile*> order; // in launch order

    void Look(RocketTowerVisual& view, int64_t frame, ITarget* unit) {
        for (const auto& ref : view.rocketsPull) {
            RocketTowerProjectile* r = ref.get();
            if (!r) continue;
            Life& life = lives[r];
            if (life.launched < 0 && r->isStart) {
                life.launched = frame;
                order.push_back(r);
            }
            if (life.exploded < 0 && r->explosion && r->explosion->activeSelf()) {
                life.exploded = frame;
                life.explodedAt = r->transform()->position();
                if (unit) life.unitAt = unit->GlobalPosition();
            }
        }
    }
    int Exploded() const {
        int n = 0;
        for (const auto& [r, life] : lives) n += life.exploded >= 0;
        return n;
    }
};

class RocketView : public views_test::TowerViewScene {
protected:
    void SetUp() override {
        TowerViewScene::SetUp();
        Messenger<std::string, float, bool>::AddListener(GameEvents::PlayLoopSound, {&loops, &LoopCount::On});
    }
    void TearDown() override {
        Messenger<std::string, float, bool>::RemoveListener(GameEvents::PlayLoopSound, {&loops, &LoopCount::On});
        TowerViewScene::TearDown();
    }

    RocketTowerVisual* PlaceRockets(float aoe) {
        basis.BaseAttackSpeed = 5; // a reload of 20 s: only the test's own attacks
        view = Place<RocketTowerVisual>("RocketTowerTest", aoe);
        return view;
    }
    // Frames of 0.02 s for `seconds`, watching the rockets.
    void Watch(float seconds, ITarget* unit) {
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            Step(1, 0.02f);
            watch.Look(*view, engine.time().frameCount, unit);
        }
    }

    RocketTowerVisual* view = nullptr;
    LoopCount loops;
    RocketWatch watch;
};

TEST_F(RocketView, ASalvoLandsSixSharesEachWhereItsRocketExplodes) {
    ASSERT_NE(PlaceRockets(3), nullptr);
    UnitBase* unit = Walker();
    ITarget* t = unit->myTarget();
    const float hp = t->HP();
    const int64_t start = engine.time().frameCount;
    Fire(unit);
    Watch(3, t);
    ASSERT_EQ(watch.order.size(), 6u);
    ASSERT_EQ(view->rocketsPull.size(), 6u);
    ASSERT_EQ(record.hits.size(), 6u);
    // rocket i leaves i × 0.09 s plus i + 1 frames after the attack start (0.09 s: 5 frames of 0.02 s).
    for (size_t i = 0; i < 6; ++i) {
        const RocketWatch::Life& life = watch.lives[watch.order[i]];
        EXPECT_EQ(life.launched - start, static_cast<int64_t>(i * 5 + i + 1)) << "rocket " << i;
        ASSERT_GE(life.exploded, 0) << "rocket " << i;
        // Its share lands in the frame it explodes, around where it exploded: near the unit (which walks
        // on while the rocket drops), at aim height.
        EXPECT_EQ(record.hits[i].frame, life.exploded) << "rocket " << i;
        const Vector3 offset = life.explodedAt - life.unitAt;
        EXPECT_LT(std::hypot(offset.x, offset.z), 0.5f + 0.6f) << "rocket " << i;
        EXPECT_NEAR(offset.y, kAimHeight, 0.05f) << "rocket " << i;
    }
    // The six shares of one sixth add up to the whole attack.
    EXPECT_NEAR(hp - t->HP(), 25.0f, 1e-3f);
    EXPECT_EQ(loops.starts, 6);
    EXPECT_EQ(loops.stops, 6);
    for (const auto& r : view->rocketsPull) EXPECT_TRUE(r->isFree);
}

TEST_F(RocketView, TwoSalvosInOneFrameTakeTheirOwnRocketsAndAllLand) {
    PlaceRockets(3);
    UnitBase* unit = Walker();
    ITarget* t = unit->myTarget();
    const float hp = t->HP();
    Fire(unit, 2);
    Watch(1.8f, t);
    EXPECT_EQ(view->rocketsPull.size(), 12u);
    EXPECT_EQ(record.hits.size(), 12u);
    EXPECT_NEAR(hp - t->HP(), 50.0f, 1e-3f);
    // A later salvo reuses the free rockets (each free 1 s after its explosion).
    Watch(1.0f, t);
    for (const auto& r : view->rocketsPull) EXPECT_TRUE(r->isFree);
    Fire(unit);
    Watch(0.7f, t);
    EXPECT_EQ(loops.starts, 18); // six more launches
    EXPECT_EQ(view->rocketsPull.size(), 12u);
}

TEST_F(RocketView, AGunWithoutAreaDealsNothingThoughItsRocketsExplode) {
    PlaceRockets(0);
    UnitBase* unit = Walker();
    Fire(unit);
    Watch(3, unit->myTarget());
    EXPECT_EQ(watch.Exploded(), 6);
    EXPECT_TRUE(record.hits.empty());
}

TEST_F(RocketView, WithNoAttackableUnitAroundTheSalvoGoesAtTheAttackedUnit) {
    PlaceRockets(3);
    UnitBase* unit = Walker();
    unit->gameObject()->layer = 0; // the search on the units' layer finds nothing
    Fire(unit);
    Watch(0.7f, unit->myTarget());
    ASSERT_EQ(view->rocketsPull.size(), 6u);
    for (const auto& r : view->rocketsPull) EXPECT_EQ(r->myTarget.get(), unit->myTarget());
    Watch(2.5f, unit->myTarget());
    EXPECT_EQ(watch.Exploded(), 6);
}

TEST_F(RocketView, NoLoopIsLeftPlayingHoweverARocketLeavesFlight) {
    struct Case {
        const char* name;
        std::function<void(TowerBase*, RocketTowerVisual*, UnitBase*)> act; // in mid-salvo
    };
    const Case cases[] = {
        {"tower sold and destroyed", [](TowerBase* t, RocketTowerVisual*, UnitBase*) { t->SellTower(0.5f); }},
        {"unit destroyed", [](TowerBase*, RocketTowerVisual*, UnitBase* u) { engine::Destroy(u->gameObject()); }},
        {"rockets held", [](TowerBase*, RocketTowerVisual* v, UnitBase*) {
             for (const auto& r : v->rocketsPull) r->isHold = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        loops = {};
        PlaceRockets(3);
        UnitBase* unit = Walker();
        Fire(unit);
        StepSeconds(0.25f, 0.02f); // three rockets in flight
        ASSERT_GE(loops.starts, 2);
        c.act(tower, view, unit);
        StepSeconds(3, 0.02f);
        EXPECT_EQ(loops.starts, loops.stops);
    }
}

TEST_F(RocketView, WithNoMeshNearTheScatterPointARocketExplodesWhereItIs) {
    PlaceRockets(3);
    UnitBase* unit = Walker();
    ITarget* t = unit->myTarget();
    auto* rocketTemplate =
        engine.System<engine::Content>().LoadTemplate("Towers/RocketTest")->GetComponent<RocketTowerProjectile>();
    const float scatter = rocketTemplate->distanceToScatter;
    rocketTemplate->distanceToScatter = 1e4f; // far off the level's mesh
    Fire(unit);
    const float end = engine::Time::time() + 2;
    std::map<const RocketTowerProjectile*, int64_t> flightEnded;
    std::vector<float> fromAim;
    while (engine::Time::time() < end) {
        Step(1, 0.02f);
        const int64_t frame = engine.time().frameCount;
        for (const auto& r : view->rocketsPull) {
            const RocketWatch::Life& life = watch.lives[r.get()];
            if (life.launched >= 0 && !r->isStart && !flightEnded.count(r.get())) flightEnded[r.get()] = frame;
            if (life.exploded >= 0 || !r->explosion || !r->explosion->activeSelf()) continue;
            fromAim.push_back(Vector3::Distance(r->transform()->position(), t->AttackPoint()->position()));
        }
        watch.Look(*view, frame, t);
    }
    ASSERT_EQ(fromAim.size(), 6u);
    // It explodes in the frame its homing stops, within the stop distance of the aim point (one frame's
    // flight at most beyond), with no drop to the ground.
    for (float d : fromAim) EXPECT_LT(d, 1.0f + 0.4f + 0.1f);
    for (const auto& [rocket, ended] : flightEnded) EXPECT_EQ(watch.lives[rocket].exploded, ended);
    EXPECT_EQ(flightEnded.size(), 6u);
    EXPECT_EQ(record.hits.size(), 6u);
    rocketTemplate->distanceToScatter = scatter;
}

// Every frame of its flight a rocket goes one frame's flight along its heading of that frame,
// from where the last frame left it, homing or not.
TEST_F(RocketView, EachFrameARocketFliesOneStepAlongItsHeading) {
    PlaceRockets(3);
    UnitBase* unit = Walker();
    Fire(unit);
    std::map<const RocketTowerProjectile*, Vector3> before;
    int steps = 0, homing = 0;
    const float end = engine::Time::time() + 2;
    while (engine::Time::time() < end) {
        for (const auto& r : view->rocketsPull)
            if (r && r->isStart) before[r.get()] = r->transform()->position();
        Step(1, 0.02f);
        for (const auto& r : view->rocketsPull) {
            auto was = before.find(r.get());
            if (!r || !r->isStart || was == before.end()) continue;
            const Vector3 moved = r->transform()->position() - was->second;
            const Vector3 expected = r->transform()->forward() * (r->speed * 0.02f);
            EXPECT_NEAR(moved.x, expected.x, 1e-3f);
            EXPECT_NEAR(moved.y, expected.y, 1e-3f);
            EXPECT_NEAR(moved.z, expected.z, 1e-3f);
            ++steps;
            homing += r->isToTarget ? 1 : 0;
        }
        before.clear();
    }
    EXPECT_GT(steps, 20);
    EXPECT_GT(homing, 10);
}

TEST_F(RocketView, AKillByARocketSetsTheAchievementFlag) {
    PlaceRockets(3);
    UnitBase* unit = Walker(10); // the third share kills it
    EXPECT_EQ(engine::Settings::Current().GetInt("kill_buy_rocket", 0), 0);
    Fire(unit);
    Watch(3, unit->myTarget());
    EXPECT_EQ(engine::Settings::Current().GetInt("kill_buy_rocket", 0), 1);
    EXPECT_EQ(loops.starts, loops.stops);
}

} // namespace
