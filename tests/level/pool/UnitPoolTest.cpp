// The unit pool on the walk test level: units taken out and handed back, the path
// remembered, placement, and a pooled unit's second life behaving like its first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Buff.h"
#include "battle/FSMAI.h"
#include "battle/Movement.h"
#include "battle/UnitTarget.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "level/UnitPoolSpawner.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// The tests share one loaded level and one set of stats, and stand in for the unit's view. TakeOut
// spawns a unit and then calls SpawnEnd, Live slows it and records how it behaves over 180 steps,
// and Kill starts the death and then calls DieEnd, which finishes it. That order has to hold: a
// unit that never gets its DieEnd does not come back to the pool. Deaths are counted in dieEnds
// through a messenger listener that lives as long as the fixture. The empty struct serves purely
// as a type to key the buff with.
struct Slow {};

class UnitPoolTest : public testing_support::EngineFixture {
protected:
    // A failed ASSERT in here makes gtest skip the test body, so the tests can use pool without
    // checking it again.
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelWalk"));
        pool = UnitPoolSpawner::Link.get();
        ASSERT_NE(pool, nullptr);
        // What the wave spawners do when they are created.
        Movement::CorePosition = &engine::GameObject::Find("PointOfPath_down")->transform();
        // Both positions are static, so each SetUp has to point them at objects of the scene it
        // has just loaded.
        Movement::ExitPosotion = &engine::GameObject::Find("PointOfPath_upSpawn")->transform();
        // The numbers come back in the checks: 3 as move speed, 100 as health, 7 as EnergyCollect
        // and 50 as shield.
        stats.SetStats(3, 100, 7, ModelEnum::Default, nullptr, ArmorType::NORMAL, 50);
        path = engine::GameObject::Find("Path")->GetComponent<Path>();
        Messenger<UnitBase*>::AddListener(GameEvents::ObjectDieEnd, {engine::DelegateKey{this, "end"}, [this](UnitBase*) {
                                              ++dieEnds;
                                          }});
    }
    void TearDown() override {
        // The listener is found by its key, this plus "end", so an empty lambda will do here. Left
        // registered, the old one would count into a fixture that no longer exists.
        Messenger<UnitBase*>::RemoveListener(GameEvents::ObjectDieEnd, {engine::DelegateKey{this, "end"}, [](UnitBase*) {}});
    }

    // Takes a unit out and plays its view's part: spawn end one frame later.
    UnitBase* TakeOut(bool autoActivation = true) {
        UnitBase* u = pool->SpawnUnitInPosition(stats, path, 0, pool->transform()->position(), false, 1,
                                                autoActivation, false);
        Step(2);
        u->SpawnEnd();
        return u;
    }
    // Death comes in two halves, with a frame after each. The first call starts it; DieEnd, here
    // called in the view's place, sends ObjectDieEnd and hands the unit back to the pool.
    void Kill(UnitBase* u) {
        u->myTarget()->DieMotherFuckerDie();
        Step(1);
        u->DieEnd();
        Step(1);
    }

    // One life: walks towards the core, sees the dummy tower on its way, is attackable, slowed by a buff.
    struct Life {
        float hp, shield, speed;
        bool attackable, moving, seesDummy;
        float walked;
        AIStatesEnum state;
        size_t buffs;
    };
    // Health, shield, attackability and the buff count are read before the slow is added, so the
    // count shows what an earlier life left behind and should be 0.
    Life Live(UnitBase* u) {
        Life l{};
        auto* target = u->GetComponent<UnitTarget>();
        auto* m = u->GetComponent<Movement>();
        l.hp = target->HP();
        l.shield = target->Shield();
        l.attackable = target->EnabledToAttack();
        l.buffs = u->GetComponents<Buff>().size();
        const float x0 = u->transform()->position().x;
        Buff* b = Buff::AddBuff(target, nullptr, BuffTypeOf<Slow>(), 100, 1, BuffTag::None, false, false);
        m->SetMoveSpeed(m->MoveSpeed() * 0.5f);
        // The undo must mirror the slow exactly: 3 * 0.5 = 1.5 while it lasts, 1.5 * 2 = 3 once it
        // ends. It runs when the buff ends, which for a killed unit is during its death.
        b->AddOnEnd({engine::DelegateKey{b, "undo"}, [m] { m->SetMoveSpeed(m->MoveSpeed() * 2); }});
        l.speed = m->MoveSpeed();
        // The walk is measured with the slow still on, so at speed 1.5.
        Step(180);
        l.walked = u->transform()->position().x - x0;
        l.moving = m->IsMoving();
        l.state = u->GetComponent<FSMAI>()->GetAiState();
        const auto* seen = u->GetComponent<FSMAI>()->SeenTargets();
        l.seesDummy = false;
        // There may be no list of seen targets, and an entry in it may be empty, so both are
        // tested before use.
        if (seen)
            for (const auto& t : *seen)
                if (t && t->ObjectId() == "Dummy") l.seesDummy = true;
        return l;
    }

    UnitPoolSpawner* pool = nullptr;
    Path* path = nullptr;
    UnitStats stats;
    int dieEnds = 0;
};

TEST_F(UnitPoolTest, APooledUnitsSecondLifeBehavesLikeItsFirst) {
    // A target of the towers' side beside the way to the core.
    auto* dummy = Make("Dummy");
    dummy->layer = 9;
    dummy->transform().SetPosition({-3, 0, 1.5f});
    auto* dt = dummy->AddComponent<BasicTarget>();
    dt->Init(TargetStats(0, 10, ArmorType::NORMAL, 0.3f, 0), ObjectType::TOWER, "Dummy");
    dt->SetSide(1);
    dt->SetHP(10);

    UnitBase* first = TakeOut();
    // Live returns its readings by value. They have to outlast the unit's first life, because the
    // second one runs on the same object.
    const Life one = Live(first);
    Kill(first);
    EXPECT_EQ(dieEnds, 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pool->transform());
    EXPECT_TRUE(first->GetComponents<Buff>().empty());
    EXPECT_FLOAT_EQ(first->GetComponent<Movement>()->MoveSpeed(), 3); // the slow was undone at the death end

    UnitBase* second = TakeOut();
    // Without the same object coming back, the comparison below would just set two first lives
    // side by side.
    ASSERT_EQ(second, first);
    const Life two = Live(second);
    for (const Life* l : {&one, &two}) {
        SCOPED_TRACE(l == &one ? "first life" : "second life");
        EXPECT_FLOAT_EQ(l->hp, 100);
        EXPECT_FLOAT_EQ(l->shield, 50);
        EXPECT_TRUE(l->attackable);
        EXPECT_EQ(l->buffs, 0u);
        // 3 * 0.5 in both lives. A slow carried over from the first life would show here as 0.75.
        EXPECT_FLOAT_EQ(l->speed, 1.5f);
        EXPECT_TRUE(l->moving);
        EXPECT_TRUE(l->seesDummy);
        EXPECT_EQ(l->state, AIStatesEnum::PathMoveState);
    }
    EXPECT_NEAR(two.walked, one.walked, 0.5f);
    EXPECT_GT(one.walked, 3.0f);
}

TEST_F(UnitPoolTest, UnitsComeBackInCollectionOrderAndThePathIsRemembered) {
    UnitBase* a = pool->SpawnUnit(stats, path, 0, 1);
    // No path is given this time, so the unit has to get the one the pool kept from the spawn
    // before.
    UnitBase* b = pool->SpawnUnit(stats, nullptr, 0, 1);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(b->GetComponent<Movement>()->GetPath(), path);
    EXPECT_EQ(a->transform()->parent(), &engine::GameObject::Find("UnitsMap")->transform());
    // b goes back first and has to come out first. A pool that handed out its latest return would
    // give a.
    pool->CollectUnit(b);
    pool->CollectUnit(a);
    EXPECT_EQ(pool->SpawnUnit(stats, nullptr, 0, 1), b);
    EXPECT_EQ(pool->SpawnUnit(stats, nullptr, 0, 1), a);
    EXPECT_EQ(pool->RememberedPath(), path);
}

TEST_F(UnitPoolTest, ADelayedUnitStartsAheadAndHealthFollowsTheFactor) {
    UnitBase* u = pool->SpawnUnit(stats, path, 2, 2);
    // Move speed 3 for 2 s along the pool's forward direction.
    EXPECT_NEAR(u->transform()->position().x, pool->transform()->position().x + 6, 1e-3);
    auto* t = u->GetComponent<UnitTarget>();
    // The factor of 2 doubles health from 100 to 200 and shield from 50 to 100, while
    // EnergyCollect stays at the 7 from the stats.
    EXPECT_FLOAT_EQ(t->HP(), 200);
    EXPECT_FLOAT_EQ(t->MaxHP(), 200);
    EXPECT_FLOAT_EQ(t->Shield(), 100);
    EXPECT_FLOAT_EQ(t->Armor(), 0);
    EXPECT_EQ(u->EnergyCollect, 7);
}

TEST_F(UnitPoolTest, ALeavingUnitSendsOnlyTheUnspawnEvents) {
    std::vector<std::string> events;
    // The listeners below write into the local events through this reference, so they have to be
    // removed before the test returns. The checks are EXPECT and not ASSERT for the same reason: a
    // failing one still lets the removals run.
    auto note = [&events](const char* name) { events.push_back(name); };
    Messenger<UnitBase*>::AddListener(GameEvents::UnspawnStart,
                                      {engine::DelegateKey{this, "us"}, [note](UnitBase*) { note("UnspawnStart"); }});
    Messenger<UnitBase*>::AddListener(GameEvents::UnspawnEnd,
                                      {engine::DelegateKey{this, "ue"}, [note](UnitBase*) { note("UnspawnEnd"); }});
    Messenger<IBaseInfo*>::AddListener(GameEvents::ObjectDieStart,
                                       {engine::DelegateKey{this, "ds"}, [note](IBaseInfo*) { note("DieStart"); }});
    UnitBase* u = TakeOut();
    u->DieOnReachedTheExit();
    Step(1);
    u->DieEnd();
    EXPECT_EQ(events, (std::vector<std::string>{"UnspawnStart", "UnspawnEnd"}));
    // The same DieEnd that reports a killed unit sends no ObjectDieEnd for one that left by the
    // exit.
    EXPECT_EQ(dieEnds, 0);
    Messenger<UnitBase*>::RemoveListener(GameEvents::UnspawnStart, {engine::DelegateKey{this, "us"}, [](UnitBase*) {}});
    Messenger<UnitBase*>::RemoveListener(GameEvents::UnspawnEnd, {engine::DelegateKey{this, "ue"}, [](UnitBase*) {}});
    Messenger<IBaseInfo*>::RemoveListener(GameEvents::ObjectDieStart, {engine::DelegateKey{this, "ds"}, [](IBaseInfo*) {}});
}

TEST_F(UnitPoolTest, AHydraReleasesItsChildrenAtFullHealthOnlyWhenKilled) {
    HydraStats hydra;
    // The three children share one set of stats, passed by address. It is the fixture's member, so
    // it outlives the hydra.
    hydra.SetStats(3, 100, 7, ModelEnum::Default, nullptr, ArmorType::NORMAL, 0, {&stats, &stats, &stats});
    UnitBase* h = pool->SpawnUnitInPosition(hydra, path, 0, pool->transform()->position(), false, 2, true, false);
    Step(2);
    h->SpawnEnd();
    const int before = engine::GameObject::Find("UnitsMap")->transform().childCount();
    h->myTarget()->DieMotherFuckerDie();
    // No frame passes between the two counts, so the children have to be spawned inside the death
    // call itself, while the hydra's own DieEnd is still to come.
    EXPECT_EQ(engine::GameObject::Find("UnitsMap")->transform().childCount(), before + 3);
    EXPECT_TRUE(h->childs.empty());
}

TEST_F(UnitPoolTest, ModelLanesCycleAcrossUnits) {
    // The counter is static and runs on from unit to unit, also across tests, so it is set back to
    // give the lanes a known start.
    UnitBase::visualOffsetCount = 0;
    std::vector<float> lanes;
    for (int i = 0; i < 4; ++i) {
        UnitBase* u = pool->SpawnUnit(stats, path, 0, 1);
        lanes.push_back(u->visualtStartPosition->localPosition().x);
    }
    // Three lanes, then round again: the fourth unit gets the first one's 0.45.
    EXPECT_EQ(lanes, (std::vector<float>{0.45f, 0, -0.45f, 0.45f}));
}

// A flying pool made empty: its units are made on demand, initialised before their first frame,
// and still fly from their first life on.
TEST_F(UnitPoolTest, AUnitMadeOnDemandKeepsItsTemplatesFlight) {
    engine::GameObject* tmpl = engine.System<engine::Content>().LoadTemplate("Units/FlyingUnit");
    ASSERT_NE(tmpl, nullptr);
    pool->DefaultUnit = tmpl->GetComponent<UnitBase>();
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        // Emptied before each life, so that TakeOut cannot reuse a unit and has to make one from
        // the flying template.
        pool->PoolUnits.clear();
        UnitBase* u = TakeOut();
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->myTarget()->HasFly());
        auto* agent = u->GetComponent<engine::NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        // The mask and the offset are read after the spawn has initialised the unit, so a setup
        // that put the agent back to walking values would show here.
        EXPECT_EQ(agent->areaMask, Movement::FLY_AREA_MASK);
        EXPECT_EQ(agent->baseOffset, Movement::FLY_BASE_OFFSET);
    }
}

} // namespace
