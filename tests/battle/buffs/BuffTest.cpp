// Buffs: the stacking rule as a table, the countdown and its hooks, the order of the
// hooks around a kill, refreshed Immortality, and the end at the carrier's death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTestKit.h"
#include "battle/Buff.h"

using namespace game;
using namespace battle_test;

namespace {

// Empty types that serve only as identities for BuffTypeOf. They carry no behaviour, so the
// outcome of a stacking case depends on the arguments of AddBuff and not on the name of the buff.
struct Stun {};
struct Fear {};
struct Slow {};
struct Immunity {};
struct HeatUp {};
struct Charge {};
struct Shield {};

// A buff that is already on the unit before the call under test.
struct Existing {
    BuffTypeId type;
    BuffTag tag;
    float duration;
};

// One call of AddBuff on a unit that carries the buffs in present. In durationsAfter there is one
// entry per such buff, and a negative entry means that buff has to be gone.
struct StackCase {
    const char* name;
    std::vector<Existing> present;
    BuffTypeId type;
    float duration;
    int stacks;
    BuffTag tag;
    bool force;
    bool replace;
    bool added;
    std::vector<float> durationsAfter; // of the buffs present before, in order; missing ones were replaced
};

class BuffTest : public BattleFixture {};

// The stacks argument steers the rule. A negative number always adds, 0 refuses when a match is
// present, and a positive number adds until that many match and then refreshes one if the new time
// is longer. With three heats of 2 seconds and a request for 4 seconds at stacks 3, nothing is
// added and the third heat goes to 4.
TEST_F(BuffTest, StackingRuleTable) {
    const BuffTypeId stun = BuffTypeOf<Stun>(), fear = BuffTypeOf<Fear>(), slow = BuffTypeOf<Slow>(),
                     immunity = BuffTypeOf<Immunity>(), heat = BuffTypeOf<HeatUp>(), charge = BuffTypeOf<Charge>();
    const BuffTag N = BuffTag::None, C = BuffTag::Control;
    // A match can come from the tag as well as the type: a fear is refused by a stun because both
    // are tagged Control, while a slow tagged None goes on the same unit. Likewise a stun of 2
    // seconds at stacks 1 lengthens an immunity of 1 second to 2.
    const std::vector<StackCase> cases = {
        {"one instance keeps the longer time (shorter asked)", {{slow, N, 3}}, slow, 2, 1, N, false, false, false, {3}},
        {"one instance keeps the longer time (longer asked)", {{slow, N, 3}}, slow, 5, 1, N, false, false, false, {5}},
        {"first instance is added", {}, slow, 2, 1, N, false, false, true, {}},
        {"stun refuses a fear of another type", {{stun, C, 2}}, fear, 4, 0, C, false, false, false, {2}},
        {"a slow goes on a stunned unit", {{stun, C, 2}}, slow, 4, 1, N, false, false, true, {2}},
        {"stacks 0 applies while no match", {{slow, N, 2}}, stun, 1, 0, C, false, false, true, {2}},
        {"stacks 0 same type is refused", {{heat, N, 2}}, heat, 1, 0, N, false, false, false, {2}},
        {"third of three stacks is added", {{heat, N, 2}, {heat, N, 2}}, heat, 4, 3, N, false, false, true, {2, 2}},
        {"with three present the third is refreshed", {{heat, N, 2}, {heat, N, 2}, {heat, N, 2}}, heat, 4, 3, N,
         false, false, false, {2, 2, 4}},
        {"negative stacks always add", {{heat, N, 2}, {heat, N, 2}}, heat, 4, -1, N, false, false, true, {2, 2}},
        {"immunity after a stun is forced on", {{stun, C, 0.5f}}, immunity, 3, 0, C, true, false, true, {0.5f}},
        {"immunity refuses a later stun", {{immunity, C, 3}}, stun, 1, 0, C, false, false, false, {3}},
        {"immunity refuses a later fear", {{immunity, C, 3}}, fear, 1, 0, C, false, false, false, {3}},
        {"a stacks-1 control buff refreshes the immunity", {{immunity, C, 1}}, stun, 2, 1, C, false, false, false,
         {2}},
        {"force and replace keep the newest only", {{charge, N, 9}, {charge, N, 9}, {slow, N, 1}}, charge, 100, 0, N,
         true, true, true, {-1, -1, 1}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Unit u = MakeUnit("Unit", {0, 0, 0});
        std::vector<Buff*> before;
        for (const Existing& e : c.present) {
            // Stacks -1 together with force gets each listed buff onto the unit whatever is there
            // already, so the setup does not depend on the rule being tested.
            Buff* b = Buff::AddBuff(*u.go, nullptr, e.type, e.duration, -1, e.tag, true, false);
            ASSERT_NE(b, nullptr);
            before.push_back(b);
        }
        // The call below may destroy some of these buffs. A Ref then reads as empty, where the raw
        // pointer would dangle.
        std::vector<engine::Ref<Buff>> refs(before.begin(), before.end());
        Buff* added = Buff::AddBuff(*u.go, nullptr, c.type, c.duration, c.stacks, c.tag, c.force, c.replace);
        EXPECT_EQ(added != nullptr, c.added);
        if (added) {
            EXPECT_TRUE(added->BuffType == c.type);
            EXPECT_FLOAT_EQ(added->Duration, c.duration);
            EXPECT_EQ(added->MyTag, c.tag);
        }
        // Keeps the index into durationsAfter valid in the loop below; a row with a wrong number
        // of entries stops here.
        ASSERT_EQ(refs.size(), c.durationsAfter.size());
        for (size_t i = 0; i < refs.size(); ++i) {
            if (c.durationsAfter[i] < 0) {
                EXPECT_FALSE(refs[i]) << "buff " << i << " should be gone";
            } else {
                // Has to stop the test on failure, as the next line reads through the handle.
                ASSERT_TRUE(refs[i]) << i;
                EXPECT_FLOAT_EQ(refs[i]->Duration, c.durationsAfter[i]) << i;
            }
        }
        // Removes the unit at once, so the next row starts without it.
        engine::DestroyImmediate(u.go);
    }
}

// Replacing runs the end hooks of the old buffs inside AddBuff. The journal gets "added" only
// after the call has returned, so hooks delayed to a later step would show up missing or in the
// wrong place.
TEST_F(BuffTest, ReplacedBuffsEndBeforeTheNewOneExists) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    std::vector<std::string> journal;
    // Two buffs of the same type can stand side by side because stacks is -1.
    for (int i = 0; i < 2; ++i) {
        Buff* b = Buff::AddBuff(*u.go, nullptr, BuffTypeOf<Charge>(), 100, -1, BuffTag::None, true, false);
        // The index is captured by value, since the loop variable is gone by the time the hook
        // runs; the journal is captured by reference and outlives the call that writes to it.
        b->AddOnEnd({engine::DelegateKey{b, "end"}, [&journal, i] {
                         journal.push_back("end " + std::to_string(i));
                     }});
    }
    Buff* fresh = Buff::AddBuff(*u.go, nullptr, BuffTypeOf<Charge>(), 100, 0, BuffTag::None, true, true);
    journal.push_back("added");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"end 0", "end 1", "added"}));
    // Counted without a step in between: the old buffs no longer show on the object when AddBuff
    // returns.
    EXPECT_EQ(u.go->GetComponents<Buff>().size(), 1u);
}

// The countdown goes by physics steps of 0.02 s. A buff of 0.03 s has 0.01 left after the first
// step and runs out in the second, so the hook is heard twice and the end once.
TEST_F(BuffTest, CountsDownByPhysicsStepsAndEndsAfterTheFrame) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    Buff* b = Buff::AddBuff(*u.go, nullptr, BuffTypeOf<Slow>(), 0.03f, 1, BuffTag::None, false, false);
    int ticks = 0, ends = 0, updates = 0;
    b->AddOnFixedTimeUpdate({engine::DelegateKey{b, "tick"}, [&ticks] { ++ticks; }});
    b->AddOnEnd({engine::DelegateKey{b, "end"}, [&ends] { ++ends; }});
    b->AddOnUpdate({engine::DelegateKey{b, "update"}, [&updates] { ++updates; }});
    // The buff disappears during the steps, so its later state can only be asked through a handle.
    engine::Ref<Buff> ref(b);
    Step(10, 0.02f);
    // 1.5 physics steps get the hook in two steps.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ref);
    // Just a lower bound, unlike the exact counts for the physics hook and the end.
    EXPECT_GE(updates, 1);
}

// The buff lasts a single physics step of 0.02 s and its own hook takes the health to 0, so the
// kill and the end of the buff fall into the same step. The journal fixes the order of the three
// hooks.
TEST_F(BuffTest, KillInAStepRaisesDieThenBuffKillThenEnd) {
    Unit u = MakeUnit("Unit", {0, 0, 0}, 10);
    Spawn(u);
    std::vector<std::string> journal;
    // Damage that leaves exactly 0 kills, in the buff's last step.
    Buff* b = Buff::AddBuff(*u.go, nullptr, BuffTypeOf<Slow>(), 0.02f, 1, BuffTag::None, false, false);
    UnitTarget* target = u.target;
    b->AddOnFixedTimeUpdate({engine::DelegateKey{b, "tick"}, [target] { target->SetHP(0); }});
    b->AddOnDie({engine::DelegateKey{b, "die"}, [&journal](IBaseControl*) { journal.push_back("die"); }});
    b->AddOnBuffKill({engine::DelegateKey{b, "kill"}, [&journal] { journal.push_back("kill"); }});
    b->AddOnEnd({engine::DelegateKey{b, "end"}, [&journal] { journal.push_back("end"); }});
    Step(3, 0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"die", "kill", "end"}));
}

// A kill is counted for a step that starts above 0 and ends at 0 or below. With 10 at the start
// and -3 written in each step, the first step counts and the later ones, starting from -3, do not.
TEST_F(BuffTest, BuffKillOnlyWhenItsStepTakesTheCarrierFromAboveZeroToZero) {
    struct Case {
        const char* name;
        float hpAtStart; // written before the buff is added
        float hpWrite;   // the buff's step writes this health, each step
        int kills;
    };
    const Case cases[] = {
        {"a step that leaves health", 10, 5, 0},
        {"a step that leaves exactly 0", 10, 0, 1},
        {"a step that goes below 0", 10, -3, 1},
        {"carrier already at 0", 0, 0, 0},
        {"carrier already below 0", -1, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit u = MakeUnit("Unit", {0, 0, 0}, 10);
        Spawn(u);
        // Set before the buff exists, so in the last two rows the buff never sees the health cross
        // zero.
        u.target->SetHP(c.hpAtStart);
        // One second is far longer than the 0.1 s stepped below, so the buff does not run out
        // while the kills are counted.
        Buff* b = Buff::AddBuff(*u.go, nullptr, BuffTypeOf<Slow>(), 1, 1, BuffTag::None, false, false);
        ASSERT_NE(b, nullptr);
        int kills = 0;
        UnitTarget* target = u.target;
        const float write = c.hpWrite;
        b->AddOnFixedTimeUpdate({engine::DelegateKey{b, "tick"}, [target, write] { target->SetHP(write); }});
        b->AddOnBuffKill({engine::DelegateKey{b, "kill"}, [&kills] { ++kills; }});
        // Three physics steps in one frame: the ones after a kill start from 0 or below.
        Step(1, 0.06f);
        Step(2, 0.02f);
        EXPECT_EQ(kills, c.kills);
        // The hooks of the buff refer to the local kills, so the unit is destroyed before that
        // variable ends with this pass of the loop.
        engine::DestroyImmediate(u.go);
    }
}

// The health is already at -1 when the buff arrives. The death is not told again to a latecomer,
// and the buff is still there after 0.1 s of its 5.
TEST_F(BuffTest, BuffAddedDuringTheDeathGetsNoDie) {
    Unit u = MakeUnit("Unit", {0, 0, 0}, 10);
    Spawn(u);
    u.target->SetHP(-1);
    int dies = 0;
    Buff* b = Buff::AddBuff(*u.go, nullptr, BuffTypeOf<Slow>(), 5, 1, BuffTag::None, false, false);
    ASSERT_NE(b, nullptr);
    b->AddOnDie({engine::DelegateKey{b, "die"}, [&dies](IBaseControl*) { ++dies; }});
    engine::Ref<Buff> ref(b);
    Step(5, 0.02f);
    EXPECT_EQ(dies, 0);
    EXPECT_TRUE(ref);
}

// Adding an Immortality buff makes the unit unattackable, and so does a refresh that really
// lengthens it. Both later calls return null because no buff is added, so the return value does
// not tell a refresh from a refusal; the state of the target does.
TEST_F(BuffTest, RefreshingImmortalityMakesTheUnitUnattackableAgain) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    Spawn(u);
    ASSERT_NE(Buff::AddBuff(u.target, nullptr, BuffTypeOf<Shield>(), 1, 1, BuffTag::Immortality, false, false),
              nullptr);
    // Switches the unit back by hand while the buff is still on it. Otherwise it would be
    // unattackable already and the effect of the refresh could not be seen.
    u.target->SetEnabledToAttack(true);
    // A shorter time refreshes nothing and leaves the unit as it is.
    EXPECT_EQ(Buff::AddBuff(u.target, nullptr, BuffTypeOf<Shield>(), 0.5f, 1, BuffTag::Immortality, false, false),
              nullptr);
    EXPECT_TRUE(u.target->EnabledToAttack());
    // Three seconds are more than what is left of the first second, so this call refreshes the
    // buff.
    EXPECT_EQ(Buff::AddBuff(u.target, nullptr, BuffTypeOf<Shield>(), 3, 1, BuffTag::Immortality, false, false),
              nullptr);
    EXPECT_FALSE(u.target->EnabledToAttack());
}

// Both buffs ask for Fire, but only the one with an origin keeps it. Without an origin the element
// falls back to None.
TEST_F(BuffTest, InitFindsTheCarrierAndTheOrigin) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    Unit origin = MakeUnit("Origin", {5, 0, 0});
    Buff* withOrigin = Buff::AddBuff(u.base, origin.base, BuffTypeOf<Slow>(), 1, 1, BuffTag::None, false, false,
                                     ElementType::Fire);
    Buff* without = Buff::AddBuff(u.base, nullptr, BuffTypeOf<Stun>(), 1, 1, BuffTag::None, false, false,
                                  ElementType::Fire);
    ASSERT_TRUE(withOrigin && without);
    EXPECT_EQ(withOrigin->MyBase.get(), u.base);
    EXPECT_EQ(withOrigin->OriginOfBuff.get(), origin.base);
    EXPECT_EQ(withOrigin->MyElement, ElementType::Fire);
    EXPECT_EQ(without->MyElement, ElementType::None);
    EXPECT_FALSE(without->OriginOfBuff);
}

// Through a target the buff goes on the target's own object, whichever kind of target it is;
// no target, no buff.
TEST_F(BuffTest, ABuffThroughATargetGoesOnTheTargetsObject) {
    // The holder carries the Base and the two targets sit on child objects. A buff placed by way
    // of the base would land on the holder, which the last check in the loop rules out.
    engine::GameObject* holder = Make("Holder");
    holder->AddComponent<Base>();
    engine::GameObject* unitPart = Make("UnitPart", &holder->transform());
    engine::GameObject* plainPart = Make("PlainPart", &holder->transform());
    struct Case {
        const char* name;
        ITarget* target;
        engine::GameObject* carrier;
    };
    const Case cases[] = {
        {"a unit's target", unitPart->AddComponent<UnitTarget>(), unitPart},
        {"a plain target", plainPart->AddComponent<BasicTarget>(), plainPart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buff* b = Buff::AddBuff(c.target, nullptr, BuffTypeOf<Slow>(), 1, 1, BuffTag::None, false, false);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->gameObject(), c.carrier);
        EXPECT_EQ(holder->GetComponent<Buff>(), nullptr);
    }
    // The cast picks the overload for targets; a bare nullptr could fit the one for bases as well.
    EXPECT_EQ(Buff::AddBuff(static_cast<ITarget*>(nullptr), nullptr, BuffTypeOf<Slow>(), 1, 1, BuffTag::None, false,
                            false),
              nullptr);
}

} // namespace
