// Chain jumps from a hit: the unit nearest half the reach is chosen (first of
// equals), each jump keeps a share of the damage and runs the set's hit and kill
// hooks, and a chain ends cleanly when its units or its tower are gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ModuleBattleKit.h"
#include "battle/ModuleAttacker.h"
#include "modules/ChainAttack.h"
#include "modules/RangeUp.h"

using namespace game;
using engine::Vector3;

namespace {

// ChainHook turns a set into a hook, Hit raises it on the unit made first, and the tests read the
// outcome from the recorded jumps, the journal and the units' HP. The modules are members, so the
// pointers in the sets stay valid for the whole test.
class Chain : public module_battle::ModuleBattle {
protected:
    void SetUp() override {
        ModuleBattle::SetUp();
        built = Build();
        Appear(built);
        ca.TargetsCount = 3;
        ca.DamagePassed = 0.5f;
        ca.DistanceMax = 10;
        ca.OnHitModifier = 0.5f;
        ca.OnHitBuffModifier = 0.25f;
        ca.OnKillModifier = 2;
        ca.AoeOnKillModifier = 3;
        ca.RangeUpBonus = {5};
        ca.SelfStackPercent = 0.5f;
        ca.level = 1;
        copy = ca;
        ru.level = 1;
    }

    std::string Name(ITarget* t) const {
        // Letters follow the order of creation: the first unit is A, the third is 'A' + 2 = C.
        // Emptying `units` starts again at A.
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i] == t) return std::string(1, static_cast<char>('A' + i));
        return "?";
    }

    // The chain hook of `set` with hooks that write what they are given into the journal.
    AddAttacksHook ChainHook(const ModuleSet& set) {
        // The four hooks are locals, gone when this method returns, yet the tests raise the result
        // later, so the handler has to keep for itself what it needs of them. Their delegates
        // capture the fixture and write to its journal.
        OnHitHook onHit;
        onHit.Add({engine::DelegateKey{this, "hit"}, [this](TowerBase*, ITarget* t, float damage, float modifier) {
                       journal.push_back("hit " + Name(t) + " " + Num(damage) + " " + Num(modifier));
                   }});
        OnHitBuffHook onHitBuff;
        onHitBuff.Add({engine::DelegateKey{this, "buff"}, [this](TowerBase*, ITarget* t, float modifier) {
                           journal.push_back("buff " + Name(t) + " " + Num(modifier));
                       }});
        OnKillHook onKill;
        onKill.Add({engine::DelegateKey{this, "kill"}, [this](TowerBase*, ITarget* t, float modifier) {
                        journal.push_back("kill " + Name(t) + " " + Num(modifier));
                    }});
        AOEOnKillHook aoe;
        aoe.Add({engine::DelegateKey{this, "aoe"}, [this](TowerBase*, ITarget* t, float area, float modifier) {
                     journal.push_back("aoe " + Name(t) + " " + Num(area) + " " + Num(modifier));
                 }});
        std::vector<std::string> desc;
        std::vector<ModuleRelation> rel;
        AddAttacksHook hook;
        hook.Add(set.front() == &ca ? ca.CalculateEffects(set, desc, onHit, onHitBuff, onKill, aoe, rel)
                                    : AddAttacksHook::Handler{});
        return hook;
    }

    static std::string Num(float v) { return ModulePrototype::Num(v); }

    UnitTarget* At(float x, float z, float hp = 100) {
        units.push_back(UnitAt(Vector3(200 + x, 0, 200 + z), hp));
        return units.back();
    }

    // The hit of 100 damage on the first unit that starts a chain.
    void Hit(const AddAttacksHook& hook) { hook.Raise(built.tower, units.front(), 100, 0.5f, 1); }

    std::vector<std::string> Jumps() const {
        std::vector<std::string> out;
        for (const auto& j : fx->jumps) out.push_back(Name(j.from.get()) + ">" + Name(j.to.get()));
        return out;
    }

    tower_test::Built built;
    ChainAttack ca, copy;
    RangeUp ru;
    std::vector<UnitTarget*> units;
    std::vector<std::string> journal;
};

using Strings = std::vector<std::string>;

TEST_F(Chain, TheCandidateNearestHalfTheReachWinsAndTheFirstOfEqualsWins) {
    struct Case {
        const char* what;
        std::vector<float> distances; // of the candidates from the hit unit, in creation order
        std::string winner;
    };
    // Half of the reach 10 is 5. For 2 and 6 the gaps are 3 and 1, so the unit at 6 wins in either
    // order; 4 and 6 both have a gap of 1, so the order decides.
    const Case cases[] = {
        {"6 beats 2 with a reach of 10", {2, 6}, "C"},
        {"6 beats 2 in the other order too", {6, 2}, "B"},
        {"4 and 6 are equally far from 5: the first wins", {4, 6}, "B"},
        {"beyond the reach nobody", {11}, ""},
    };
    ca.TargetsCount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        units.clear();
        fx->jumps.clear();
        At(0, 0);
        for (float d : c.distances) At(d, 0);
        Step(1, 0.02f);
        Hit(ChainHook({&ca}));
        EXPECT_EQ(Jumps(), c.winner.empty() ? Strings{} : Strings{"A>" + c.winner});
        for (UnitTarget* u : units) engine::DestroyImmediate(u->gameObject());
        units.clear();
    }
}

// From B both A and C are 5 away, and A, made first, would win the tie, so B>C also shows that a
// chain does not return to the unit it started from.
TEST_F(Chain, EachJumpKeepsItsShareAndRunsTheHooksUntilNoUnitIsLeft) {
    At(0, 0);
    At(5, 0);
    At(10, 0); // 5 from B, 10 from A: A's best is B, B's best is C
    Step(1, 0.02f);
    Hit(ChainHook({&ca}));
    EXPECT_EQ(Jumps(), (Strings{"A>B", "B>C"})) << "three jumps allowed, two units to reach";
    // The hit's modifier 0.5 gives B a buff modifier of 0.5 x 0.25 = 0.125 and a hit modifier of
    // 0.5 x 0.5 = 0.25. The next jump starts from that 0.25 and from 50 damage: C gets 0.25 x 0.25
    // = 0.0625, then 25 damage with 0.25 x 0.5 = 0.125.
    EXPECT_EQ(journal, (Strings{"buff B 0.125", "hit B 50 0.25", "buff C 0.0625", "hit C 25 0.125"}));
    EXPECT_FLOAT_EQ(units[0]->HP(), 100) << "the hit itself is the gun's business";
    EXPECT_FLOAT_EQ(units[1]->HP(), 50);
    EXPECT_FLOAT_EQ(units[2]->HP(), 75);
}

TEST_F(Chain, NoJumpsWithoutTargetsCountAndNoneWithoutTheEffectsManager) {
    At(0, 0);
    At(5, 0);
    Step(1, 0.02f);
    ca.TargetsCount = 0;
    Hit(ChainHook({&ca}));
    EXPECT_TRUE(fx->jumps.empty());
    ca.TargetsCount = 3;
    // Without the manager there is no list of jumps to read, so the evidence is that B keeps its
    // HP.
    engine::DestroyImmediate(fx);
    Hit(ChainHook({&ca}));
    EXPECT_FLOAT_EQ(units[1]->HP(), 100);
}

TEST_F(Chain, AJumpThatKillsToExactlyZeroRunsTheKillHooks) {
    At(0, 0);
    At(5, 0, 50);
    Step(1, 0.02f);
    Hit(ChainHook({&ca}));
    EXPECT_FLOAT_EQ(units[1]->HP(), 0);
    // The jump's 100 x 0.5 takes all 50 HP. The kill modifiers start from the hit's 0.5, not from
    // the 0.25 passed to onHit: 0.5 x 2 = 1 and 0.5 x 3 = 1.5. The 1 before the 1.5 is the area
    // given in Hit.
    EXPECT_EQ(journal, (Strings{"buff B 0.125", "hit B 50 0.25", "kill B 1", "aoe B 1 1.5"}));
}

TEST_F(Chain, AChainEndsCleanlyWhenItsUnitOrItsTowerIsGoneBeforeTheJumpLands) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"the unit died", [this] { units[1]->TakeDamage(1000, DamageType::NORMAL); }},
        {"the tower was sold", [this] { built.tower->SellTower(45); }},
        {"the tower was destroyed", [this] { engine::DestroyImmediate(built.tower->gameObject()); }},
    };
    fx->holdJumps = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!built.tower) {
            built = Build();
            Appear(built);
        }
        for (UnitTarget* u : units) engine::DestroyImmediate(u->gameObject());
        units.clear();
        fx->jumps.clear();
        journal.clear();
        At(0, 0);
        At(5, 0);
        At(10, 0);
        Step(1, 0.02f);
        AddAttacksHook hook = ChainHook({&ca});
        Hit(hook);
        ASSERT_EQ(Jumps(), (Strings{"A>B"}));
        // An engine::Ref reads as false once its object is destroyed, so the end of the loop can
        // still ask about the tower after DestroyImmediate; IsSold is called only if the tower
        // still exists.
        const engine::Ref<TowerBase> tower(built.tower);
        c.meanwhile();
        // Read after `meanwhile`, because the first case itself takes HP; the later comparison
        // then measures the landing alone.
        const float hp = units[1]->HP();
        fx->Land();
        EXPECT_EQ(Jumps(), (Strings{"A>B"})) << "no further jump";
        EXPECT_TRUE(journal.empty());
        EXPECT_FLOAT_EQ(units[1]->HP(), hp) << "no damage from the landing";
        if (!tower || tower->IsSold()) built.tower = nullptr; // build a fresh one for the next case
    }
}

TEST_F(Chain, TwoChainsAtOnceKeepTheirOwnListsOfUnitsHit) {
    At(0, 0);
    At(5, 0);
    Step(1, 0.02f);
    fx->holdJumps = true;
    AddAttacksHook hook = ChainHook({&ca});
    Hit(hook);
    // The second hit comes while the first jump is still held. With one shared list B would count
    // as taken and the second chain would have no jump; with two lists B takes 50 twice and ends
    // at 0.
    Hit(hook);
    fx->Land(0);
    fx->Land(1);
    EXPECT_EQ(Jumps(), (Strings{"A>B", "A>B"}));
    EXPECT_FLOAT_EQ(units[1]->HP(), 0);
}

TEST_F(Chain, AChainKeepsTheValuesOfItsOwnCalculation) {
    At(0, 0);
    At(5, 0);
    At(17, 0); // 12 from B: within a reach of 15, not of 10
    Step(1, 0.02f);
    AddAttacksHook first = ChainHook({&ca});
    // Another tower's set with a copy and a range partner: a share of 0.6, a reach of 15.
    copy.DamagePassed = 0.4f;
    // Calculated before the first hook is raised, so values shared between the two would show in
    // the first tower's jumps. The reach is 10 plus the bonus 5.
    AddAttacksHook second = ChainHook({&ca, &copy, &ru});
    Hit(first);
    EXPECT_FLOAT_EQ(units[1]->HP(), 50) << "the first tower's share stays 0.5";
    EXPECT_EQ(Jumps(), (Strings{"A>B"})) << "and its reach 10";
    fx->jumps.clear();
    // B has 50 HP left and the jump deals 100 x 0.6 = 60, so the chain goes on from a unit it has
    // just killed. C takes 60 x 0.6 = 36 and is left with 64.
    Hit(second);
    EXPECT_EQ(Jumps(), (Strings{"A>B", "B>C"}));
    EXPECT_NEAR(units[2]->HP(), 100 - 100 * 0.6f * 0.6f, 1e-3);
}

TEST_F(Chain, TheManagerLandsABeamAtOnceAndNeverLandsAnUnknownLook) {
    At(0, 0);
    At(5, 0);
    Step(1, 0.02f);
    fx->realJumps = true;
    AddAttacksHook hook = ChainHook({&ca});
    Hit(hook); // the test basis has no look of its own
    EXPECT_FLOAT_EQ(units[1]->HP(), 100);
    // The hook made before the change of name is raised again, so the look is read when the jump
    // happens, not when the effects are calculated.
    basis.Name = "Laser";
    Hit(hook);
    EXPECT_FLOAT_EQ(units[1]->HP(), 50);
}

TEST_F(Chain, TheTowersGunStartsTheChainAfterItsHit) {
    At(0, 0);
    At(5, 0);
    Step(1, 0.02f);
    proto->MyModes = {&ca};
    built.tower->SetLevel(2);
    built.gun->RawAttack(40, units[0], 1);
    EXPECT_FLOAT_EQ(units[0]->HP(), 60);
    EXPECT_FLOAT_EQ(units[1]->HP(), 80) << "the jump deals the hit's damage x 0.5";
}

} // namespace
