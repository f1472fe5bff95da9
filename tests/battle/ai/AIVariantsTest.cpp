// The point-firing AI against the plain state machine, and the legacy AI's states, as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AttackOnVector3FSMAI.h"
#include "battle/BasicAI.h"
#include "battle/BattleTestKit.h"
#include "battle/FSMAI.h"
#include "battle/Movement.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "support/GameContent.h"

using namespace game;
using namespace battle_test;

namespace {

// Runs AIs through tables of cases: the point-firing AI beside the plain state machine on the same
// moves, and the legacy AI over different sets of enemies. Each row loads the level again, builds
// one unit with the AI, spawns it, moves enemies in and out of reach by setting their positions,
// and compares state, target and shots with the row. In the first test a listener hooked up before
// the spawn also keeps a journal, so the switch-on is its first entry.
class AIVariantsTest : public BattleFixture {
protected:
    void LoadLevel() {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelWalk"));
    }

    // An attackable object of the towers' side standing at x.
    Unit Enemy(const std::string& name, float x) {
        Unit e = MakeUnit(name, {x, 0, 0});
        // The order matters: the spawn starts on the towers' side, a step runs, the view reports
        // its end, and only then is the enemy opened to attack.
        e.base->SpawnItselfStart(kTowerSide, {x, 0, 0}, static_cast<Path*>(nullptr));
        Step(1);
        e.view->SpawnEnd();
        e.target->SetEnabledToAttack(true);
        return e;
    }

    // Writes a change as old state, ">", new state, as in "AttackState>HomeTargetState". The
    // journal's address is the handler's key.
    static void Record(IUnitAI& ai, std::vector<std::string>& journal) {
        ai.AddStateChangedEvent({engine::DelegateKey{&journal, "log"}, [&journal](AIStatesEnum a, AIStatesEnum b) {
                                     journal.push_back(std::string(engine::ToName(a)) + ">" +
                                                       std::string(engine::ToName(b)));
                                 }});
    }
};

TEST_F(AIVariantsTest, ThePointAIFiresAtItsOwnPlaceAndItsAttackIsUnknownToTheSwitching) {
    struct Case {
        const char* ai;
        std::vector<std::string> journal;
        bool atOwnPlace; // the shots: at the AI's position without a target, else at the target
    };
    // Both rows go through the same meeting, parting and second meeting. The plain AI reports four
    // changes. The point AI goes into its attack unreported, both times, so its journal shows only
    // the switch-on and the step from None to homing.
    const std::vector<Case> cases = {
        {"FSMAI",
         {"TurnedOffState>PathMoveState", "PathMoveState>AttackState", "AttackState>HomeTargetState",
          "HomeTargetState>AttackState"},
         false},
        {"AttackOnVector3FSMAI", {"TurnedOffState>PathMoveState", "None>HomeTargetState"}, true},
    };
    // A speed of 100 means one shot a second, and the range is 3: an enemy at 1 is within reach,
    // one at 8 is not.
    const AttackStats splash = Gun(1, 100, 3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ai);
        LoadLevel();
        Unit enemy = Enemy("Enemy", 1);
        const bool point = std::string(c.ai) == "AttackOnVector3FSMAI";
        Unit u = MakeUnit("Unit", {0, 0, 0}, 100, ObjectType::INFANTRY, &splash, [point](engine::GameObject& go) {
            if (point) go.AddComponent<AttackOnVector3FSMAI>();
            else go.AddComponent<FSMAI>();
        });
        // Finds the point AI as well, since that is an FSMAI too.
        auto* ai = u.go->GetComponent<FSMAI>();
        std::vector<std::string> journal;
        Record(*ai, journal);
        Spawn(u);
        Step(3);
        EXPECT_EQ(ai->GetAiState(), point ? AIStatesEnum::None : AIStatesEnum::AttackState);
        // The point AI has a current target like the other, although its state reads None and its
        // shots name no target.
        EXPECT_EQ(ai->CurrentTarget(), enemy.target);

        enemy.go->transform().SetPosition({8, 0, 0}); // out of the gun's range
        Step(3);
        EXPECT_EQ(ai->GetAiState(), AIStatesEnum::HomeTargetState);
        enemy.go->transform().SetPosition({1, 0, 0});
        Step(3);
        StepSeconds(1.1f); // one reload: the gun is ready again
        EXPECT_EQ(journal, c.journal);

        // One shot at the first meeting and one after the reload, when the enemy is back.
        ASSERT_EQ(u.view->shots.size(), 2u);
        for (const TestView::Shot& s : u.view->shots) {
            if (c.atOwnPlace) {
                EXPECT_EQ(s.target.get(), nullptr);
                EXPECT_EQ(s.point, u.go->transform().position());
            } else {
                EXPECT_EQ(s.target.get(), enemy.target);
            }
        }
    }
}

TEST_F(AIVariantsTest, TheLegacyAIsStatesFollowItsInputs) {
    // The first three fields after the name are the input, the rest is what must come out.
    struct Case {
        const char* name;
        bool movement;
        // Enemies of the towers' side by x; the gun reaches 3, the AI's capsule 10.
        std::vector<float> enemies;
        int killFirst; // how many times the current target is killed
        StateOfAI state;
        int currentIndex; // -1: none
        bool moving;
        int lastShotAt; // the enemy the last shot went to; -1: no shot
    };
    // Take "its target dies, another seen": the enemy at 2 is shot at and killed, and the one at 7
    // is beyond the gun's 3 but within the view of 10. The AI therefore walks towards index 1
    // while the last shot is still the one at index 0. With the second enemy at 2.5 it attacks at
    // once, and the last shot moves to index 1.
    const std::vector<Case> cases = {
        {"nothing near, walking", true, {}, 0, StateOfAI::SIMPLE_MOVEMENT, -1, false, -1},
        {"nothing near, standing", false, {}, 0, StateOfAI::STAY, -1, false, -1},
        {"seen: goes for it", true, {7}, 0, StateOfAI::TARGET_MOVEMENT, 0, true, -1},
        {"seen without legs: only noted", false, {7}, 0, StateOfAI::STAY, 0, false, -1},
        {"in gun range: attacks", true, {2}, 0, StateOfAI::ATTACKING, 0, false, 0},
        {"its target dies, another in range", true, {2, 2.5f}, 1, StateOfAI::ATTACKING, 1, false, 1},
        {"its target dies, another seen", true, {2, 7}, 1, StateOfAI::TARGET_MOVEMENT, 1, true, 0},
        {"its target dies, another seen, no legs", false, {2, 7}, 1, StateOfAI::STAY, 1, false, 0},
        {"its last target dies", true, {2}, 1, StateOfAI::SIMPLE_MOVEMENT, -1, false, 0},
    };
    const AttackStats gun = Gun(1, 1000, 3); // ready again 0.1 s after a shot
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel();
        Unit u = MakeUnit("Unit", {0, 0, 0}, 100, ObjectType::INFANTRY, &gun, [&c](engine::GameObject& go) {
            if (c.movement) go.AddComponent<Movement>();
            go.AddComponent<BasicAI>();
            go.GetComponent<Base>()->SetRangeOfView(10);
        });
        auto* ai = u.go->GetComponent<BasicAI>();
        EXPECT_EQ(ai->state(), StateOfAI::DISABLE);
        Spawn(u);
        // They come after the AI is on: what its capsule met while it was off is not remembered.
        std::vector<Unit> enemies;
        // They start at 40 and 50, outside the view of 10. Bringing them in one at a time, with a
        // step between, makes index 0 the first one met.
        for (size_t i = 0; i < c.enemies.size(); ++i) enemies.push_back(Enemy("Enemy", 40.0f + 10 * i));
        for (size_t i = 0; i < c.enemies.size(); ++i) {
            enemies[i].go->transform().SetPosition({c.enemies[i], 0, 0});
            Step(1);
        }
        Step(3);
        for (int k = 0; k < c.killFirst; ++k) {
            ASSERT_NE(ai->CurrentTarget(), nullptr);
            ai->CurrentTarget()->DieMotherFuckerDie();
            // Longer than the 0.1 s reload, so the gun has time to fire at the next target before
            // the checks.
            StepSeconds(0.15f);
        }
        EXPECT_EQ(ai->state(), c.state) << engine::ToName(ai->state());
        EXPECT_EQ(ai->CurrentTarget(), c.currentIndex < 0 ? nullptr : enemies[static_cast<size_t>(c.currentIndex)].target);
        if (c.movement) {
            EXPECT_EQ(u.go->GetComponent<Movement>()->IsMoving(), c.moving);
        }
        if (c.lastShotAt < 0) {
            EXPECT_TRUE(u.view->shots.empty());
        } else {
            ASSERT_FALSE(u.view->shots.empty());
            // Only the last shot is compared, because a gun this fast may have fired several times
            // by now.
            EXPECT_EQ(u.view->shots.back().target.get(), enemies[static_cast<size_t>(c.lastShotAt)].target);
        }

        // Runs after each row, whatever state it ended in, so the kept target may also be null.
        // Switching off and on again is reversible; after Die_Uninit it is not.
        ITarget* kept = ai->CurrentTarget();
        ai->SetTurnedOn(false);
        EXPECT_EQ(ai->state(), StateOfAI::DISABLE);
        EXPECT_FALSE(ai->Enabled());
        EXPECT_EQ(ai->CurrentTarget(), kept); // kept, no longer listened to
        ai->SetTurnedOn(true);
        EXPECT_NE(ai->state(), StateOfAI::DISABLE);
        ai->Die_Uninit();
        ai->SetTurnedOn(true);
        EXPECT_EQ(ai->state(), StateOfAI::DISABLE) << "a dying object stays off";
    }
}

} // namespace
