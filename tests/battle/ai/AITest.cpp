// The state-machine AI: the tower's target order as a table, the gun that decides,
// homing on seen targets, and switching on and off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleTestKit.h"
#include "battle/FSMAI.h"
#include "battle/TowerAI.h"
#include "engine/content/Content.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/SceneManager.h"
#include "support/GameContent.h"

using namespace game;
using namespace battle_test;

namespace {

class AITest : public BattleFixture {
protected:
    void LoadLevel() {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelWalk"));
    }

    // A tower with the given AI class and one gun of the given range.
    template <class AI> Tower MakeAITower(engine::Vector3 at, float range) {
        Tower t;
        t.go = Make("Tower");
        t.go->SetActive(false);
        t.go->transform().SetPosition(at);
        t.base = t.go->AddComponent<StaticBase>();
        t.base->SetSide(kTowerSide);
        t.go->AddComponent<AI>();
        t.gun = Make("Gun", &t.go->transform())->AddComponent<Attacker>();
        t.gun->Init(Gun(1, 1, range));
        t.view = MakeView(*t.go);
        t.go->SetActive(true);
        return t;
    }

    Unit WalkingUnit(const std::string& name, float x) {
        Unit u = MakeUnit(name, {x, 0, 0}, 100, ObjectType::INFANTRY, nullptr,
                          [](engine::GameObject& go) { go.AddComponent<engine::NavMeshAgent>()->speed = 0.001f; });
        Spawn(u);
        u.go->GetComponent<engine::NavMeshAgent>()->SetDestination({10, 0, 0});
        return u;
    }
};

TEST_F(AITest, TowerPrefersSoulCarriersThenExitBoundUnitsThenTheShortestWay) {
    struct UnitCase {
        const char* name;
        float x; // the core is at x = 10: remaining way 10 - x
        bool soul;
        bool exit;
    };
    struct Case {
        std::vector<UnitCase> units;
        const char* chosen;
    };
    const std::vector<Case> cases = {
        {{{"plain", 5, false, false}, {"exit", 0, false, true}, {"soul", -6, true, false}}, "soul"},
        {{{"plain", 5, false, false}, {"exit", 0, false, true}, {"far", -6, false, false}}, "exit"},
        {{{"far", -6, false, false}, {"near", 5, false, false}, {"mid", 0, false, false}}, "near"},
        {{{"exit far", -6, false, true}, {"soul near", 5, true, true}, {"exit near", 3, false, true}}, "soul near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        LoadLevel();
        Tower t = MakeAITower<TowerAI>({0, 0, 3.5f}, 30);
        Spawn(t);
        for (const UnitCase& s : c.units) {
            Unit u = WalkingUnit(s.name, s.x);
            u.target->HasSoul = s.soul;
            u.target->IsMovingToExit = s.exit;
        }
        Step(3);
        auto* ai = t.go->GetComponent<TowerAI>();
        ASSERT_EQ(t.gun->TargetsInRange().size(), c.units.size());
        ai->FindBestTarget();
        ASSERT_NE(ai->CurrentTarget(), nullptr);
        EXPECT_EQ(ai->CurrentTarget()->ObjectId(), c.chosen);
        EXPECT_EQ(ai->BestGun(), t.gun);
        EXPECT_EQ(ai->GetAiState(), AIStatesEnum::AttackState);
    }
}

// Units without an agent are the largest way off, so they tie with one another: the tie
// goes to the earliest arrival in range, and a walking unit's finite way beats them.
TEST_F(AITest, TowerTiesGoToTheEarliestArrival) {
    struct UnitCase {
        const char* name;
        bool walks;
        bool soul;
    };
    struct Case {
        std::vector<UnitCase> units;
        const char* chosen;
    };
    const std::vector<Case> cases = {
        {{{"first", false, false}, {"second", false, false}, {"third", false, false}}, "first"},
        {{{"plain", false, false}, {"soul a", false, true}, {"soul b", false, true}}, "soul a"},
        {{{"still", false, false}, {"walker", true, false}, {"still too", false, false}}, "walker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        LoadLevel();
        Tower t = MakeAITower<TowerAI>({0, 0, 3.5f}, 30);
        Spawn(t);
        std::vector<std::string> made;
        for (const UnitCase& s : c.units) {
            Unit u = s.walks ? WalkingUnit(s.name, 0) : MakeUnit(s.name, {0, 0, 0});
            if (!s.walks) Spawn(u);
            u.target->HasSoul = s.soul;
            made.push_back(s.name);
        }
        Step(3);
        std::vector<std::string> arrived;
        for (ITarget* target : t.gun->TargetsInRange()) arrived.push_back(target->ObjectId());
        ASSERT_EQ(arrived, made); // arrival order is making order, so the table's order is the tie order
        auto* ai = t.go->GetComponent<TowerAI>();
        ai->FindBestTarget();
        ASSERT_NE(ai->CurrentTarget(), nullptr);
        EXPECT_EQ(ai->CurrentTarget()->ObjectId(), c.chosen);
    }
}

// Arrivals in one stretch of a frame pick from the last pick on: what happened to the listed
// units in between (a flag set, a route changed) must still decide, as a pick over them all would.
TEST_F(AITest, AnArrivalRightAfterAPickStillSeesWhatChangedOnTheListedUnits) {
    struct Case {
        const char* name;
        std::function<void(std::vector<Unit>&)> between; // after the pick, before the arrival
        const char* chosen;
    };
    const auto rerouteFar = [](std::vector<Unit>& u) { // "far" is 1 from its new end, "near" stays at 6
        auto* agent = u[1].go->GetComponent<engine::NavMeshAgent>();
        engine::NavMeshPath path;
        ASSERT_TRUE(agent->CalculatePath({-5, 0, 0}, path));
        ASSERT_TRUE(agent->SetPath(path));
    };
    const std::vector<Case> cases = {
        {"nothing: the arrival is nearer", [](std::vector<Unit>&) {}, "late"},
        {"a listed unit takes a soul", [](std::vector<Unit>& u) { u[1].target->HasSoul = true; }, "far"},
        {"a listed unit heads for the exit", [](std::vector<Unit>& u) { u[1].target->IsMovingToExit = true; }, "far"},
        {"a listed unit's route changes", rerouteFar, "far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel();
        Tower t = MakeAITower<TowerAI>({0, 0, 3.5f}, 30);
        Spawn(t);
        std::vector<Unit> units = {WalkingUnit("near", 4), WalkingUnit("far", -6), WalkingUnit("late", 7)};
        units[2].target->SetEnabledToAttack(false); // in range, not listed until it turns attackable
        Step(3);
        auto* ai = t.go->GetComponent<TowerAI>();
        ASSERT_EQ(t.gun->TargetsInRange().size(), 2u);
        ai->FindBestTarget();
        ASSERT_EQ(ai->CurrentTarget(), units[0].target);
        c.between(units);
        units[2].target->SetEnabledToAttack(true); // the arrival: the tower picks again
        ASSERT_EQ(t.gun->TargetsInRange().size(), 3u);
        ASSERT_NE(ai->CurrentTarget(), nullptr);
        EXPECT_EQ(ai->CurrentTarget()->ObjectId(), c.chosen);
    }
}

TEST_F(AITest, TheShortestRangeGunDecides) {
    AttackStats melee = Gun(1, 1, 2), rifle = Gun(1, 1, 10);
    Unit enemy = MakeUnit("Enemy", {1, 0, 0});
    enemy.base->SpawnItselfStart(kTowerSide, {1, 0, 0}, static_cast<Path*>(nullptr));
    Step(1);
    enemy.view->SpawnEnd();
    enemy.target->SetEnabledToAttack(true);
    Attacker* longGun = nullptr;
    Unit u = MakeUnit("Unit", {0, 0, 0}, 100, ObjectType::INFANTRY, &rifle, [&](engine::GameObject& go) {
        go.AddComponent<FSMAI>();
        longGun = Make("Melee", &go.transform())->AddComponent<Attacker>();
        longGun->Init(melee);
    });
    Spawn(u);
    Step(3);
    auto* ai = u.go->GetComponent<FSMAI>();
    EXPECT_EQ(ai->GetAiState(), AIStatesEnum::AttackState);
    EXPECT_EQ(ai->CurrentTarget(), enemy.target);
    EXPECT_EQ(ai->BestGun(), longGun); // the melee gun, range 2
}

TEST_F(AITest, SeenTargetsOnlyHomeOnTheLeastExcessOfAnotherSide) {
    AttackStats gun = Gun(1, 1, 2);
    std::vector<Unit> others;
    // Own side at 4 (never chosen), enemies at 6 and 9: the one at 6 exceeds the range by the least.
    for (auto [x, side] : {std::pair{4.0f, kUnitSide}, std::pair{9.0f, kTowerSide}, std::pair{6.0f, kTowerSide}}) {
        Unit o = MakeUnit("Other", {x, 0, 0});
        o.base->SpawnItselfStart(side, {x, 0, 0}, static_cast<Path*>(nullptr));
        others.push_back(o);
    }
    Step(1);
    for (Unit& o : others) {
        o.view->SpawnEnd();
        o.target->SetEnabledToAttack(true);
    }
    Unit u = MakeUnit("Unit", {0, 0, 0}, 100, ObjectType::INFANTRY, &gun, [](engine::GameObject& go) {
        go.AddComponent<FSMAI>();
    });
    u.base->SetRangeOfView(12);
    Spawn(u);
    Step(3);
    auto* ai = u.go->GetComponent<FSMAI>();
    ASSERT_NE(ai->SeenTargets(), nullptr);
    EXPECT_EQ(ai->SeenTargets()->size(), 4u); // its own hit capsule is seen too, and skipped by side
    EXPECT_EQ(ai->GetAiState(), AIStatesEnum::HomeTargetState);
    EXPECT_EQ(ai->CurrentTarget(), others[2].target);
}

TEST_F(AITest, TurningOnTwiceRunsOneEntryAndADyingObjectStaysOff) {
    Tower t = MakeAITower<FSMAI>({0, 0, 0}, 5);
    std::vector<std::string> journal;
    auto* ai = t.go->GetComponent<FSMAI>();
    ai->AddStateChangedEvent({engine::DelegateKey{ai, "log"}, [&journal](AIStatesEnum a, AIStatesEnum b) {
                                  journal.push_back(std::string(engine::ToName(a)) + ">" +
                                                    std::string(engine::ToName(b)));
                              }});
    Spawn(t);
    ai->SetTurnedOn(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"TurnedOffState>PathMoveState"}));
    ai->Die_Uninit();
    ai->SetTurnedOn(true);
    EXPECT_EQ(ai->GetAiState(), AIStatesEnum::TurnedOffState);
    EXPECT_EQ(journal.size(), 2u);
}

} // namespace
