// The shield generator: the 3 s rhythm on the units of its zone, entries during the
// shield phase, never itself nor another generator, nothing while it is unattackable
// itself, no restored attackability for a unit that dies shielded, and its mark
// leaving with it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/Buff.h"
#include "battle/ShieldActivator.h"
#include "battle/abilities/AbilityTestKit.h"
#include "visuals/EffectsVisualManager.h"

using namespace game;
using namespace battle_test;

namespace {

class ShieldActivatorTest : public AbilityFixture {
protected:
    // A generator unit whose ability sits on the child "Ability" with a zone of radius 3.
    Unit MakeGenerator(const std::string& name, engine::Vector3 position, ShieldActivator** ability) {
        return MakeEnemy(name, position, 100, [&](engine::GameObject& go) {
            engine::GameObject* holder = Make("Ability", &go.transform());
            *ability = holder->AddComponent<ShieldActivator>();
            (*ability)->myTarget = go.GetComponent<UnitTarget>();
            (*ability)->watcher = MakeZone(*holder, 3, kUnitSide);
        });
    }

    static int ShieldBuffs(const Unit& u) {
        int n = 0;
        for (Buff* b : u.go->GetComponents<Buff>())
            if (b->BuffType == BuffTypeOf<ShieldActivator>()) ++n;
        return n;
    }
};

TEST_F(ShieldActivatorTest, UnitsInTheZoneAreUnattackableFromOneToThreeOfEachCycle) {
    ShieldActivator* ability = nullptr;
    Unit gen = MakeGenerator("Generator", {0, 0, 0}, &ability);
    Unit a = MakeEnemy("A", {1, 0, 0});
    Spawn(gen);
    Spawn(a);
    struct Sample {
        double time;
        bool attackable;
    };
    // Each sample is a frame just past the given time; a shield lasts 1.2 steps past its last renewal.
    const Sample samples[] = {{0.5, true}, {1.1, false}, {2.0, false}, {2.95, false}, {3.1, true},
                              {3.9, true}, {4.05, false}, {5.9, false}, {6.1, true}};
    for (const Sample& s : samples) {
        StepTo(s.time);
        SCOPED_TRACE(s.time);
        EXPECT_EQ(a.target->EnabledToAttack(), s.attackable);
        EXPECT_EQ(ability->ShieldGeneratorIsActive(), Phase() > 1);
        EXPECT_TRUE(gen.target->EnabledToAttack()); // never itself
    }
}

TEST_F(ShieldActivatorTest, AUnitEnteringInTheShieldPhaseIsShieldedWithinAStep) {
    ShieldActivator* ability = nullptr;
    Unit gen = MakeGenerator("Generator", {0, 0, 0}, &ability);
    Unit a = MakeEnemy("A", {10, 0, 0});
    Spawn(gen);
    Spawn(a);
    StepTo(2.5);
    EXPECT_TRUE(a.target->EnabledToAttack());
    a.go->transform().SetPosition({1, 0, 0});
    Step(3); // the entry is seen by one physics step, the shield comes with the next fixed step
    EXPECT_FALSE(a.target->EnabledToAttack());
    StepTo(3.03); // shortly after the remainder passes 0
    EXPECT_TRUE(a.target->EnabledToAttack());
}

TEST_F(ShieldActivatorTest, AnotherGeneratorInTheZoneIsNeverShielded) {
    ShieldActivator *first = nullptr, *second = nullptr;
    Unit g1 = MakeGenerator("G1", {0, 0, 0}, &first);
    Unit g2 = MakeGenerator("G2", {1, 0, 0}, &second);
    Spawn(g1);
    Spawn(g2);
    for (double t : {1.5, 2.5}) {
        StepTo(t);
        EXPECT_TRUE(g1.target->EnabledToAttack());
        EXPECT_TRUE(g2.target->EnabledToAttack());
    }
    EXPECT_EQ(ShieldBuffs(g2), 1); // its own endless mark only
}

TEST_F(ShieldActivatorTest, AnUnattackableGeneratorShieldsNobody) {
    ShieldActivator* ability = nullptr;
    Unit gen = MakeGenerator("Generator", {0, 0, 0}, &ability);
    Unit a = MakeEnemy("A", {1, 0, 0});
    Spawn(gen);
    Spawn(a);
    gen.target->SetEnabledToAttack(false);
    StepTo(2);
    EXPECT_TRUE(a.target->EnabledToAttack());
    EXPECT_EQ(ShieldBuffs(a), 0);
}

TEST_F(ShieldActivatorTest, AUnitThatDiesShieldedStaysUnattackable) {
    ShieldActivator* ability = nullptr;
    Unit gen = MakeGenerator("Generator", {0, 0, 0}, &ability);
    Unit a = MakeEnemy("A", {1, 0, 0});
    Spawn(gen);
    Spawn(a);
    StepTo(1.5);
    ASSERT_FALSE(a.target->EnabledToAttack());
    a.target->DieMotherFuckerDie();
    Step(3); // the shield ends with the death start, at the end of the frame
    EXPECT_EQ(ShieldBuffs(a), 0);
    EXPECT_FALSE(a.target->EnabledToAttack());
}

TEST_F(ShieldActivatorTest, TheFlashShowsOncePerCycleAQuarterSecondEarly) {
    engine::GameObject* flash = Make("Flash");
    flash->SetActive(false);
    engine::GameObject* effects = Make("Effects");
    effects->SetActive(false);
    effects->AddComponent<EffectsVisualManager>()->PaladinEffect = flash;
    effects->SetActive(true);
    ShieldActivator* ability = nullptr;
    Unit gen = MakeGenerator("Generator", {0, 0, 0}, &ability);
    Spawn(gen);
    auto flashes = [&] {
        int n = 0;
        for (engine::Transform* child : ability->transform()->children())
            if (child->gameObject()->name != "Zone" && child->gameObject()->activeSelf()) ++n;
        return n;
    };
    StepTo(0.7);
    EXPECT_FALSE(ability->hasDoneEffect);
    EXPECT_EQ(flashes(), 0);
    StepTo(0.8);
    EXPECT_TRUE(ability->hasDoneEffect);
    EXPECT_EQ(flashes(), 1);
    StepTo(1.5);
    EXPECT_EQ(flashes(), 1); // shown once, for a second
    EXPECT_FALSE(ability->DoEffect());
    StepTo(3.2);
    EXPECT_FALSE(ability->hasDoneEffect); // re-armed in the next cycle's first three quarters
    EXPECT_FALSE(ability->DoEffect());
}

TEST_F(ShieldActivatorTest, ItsEndlessMarkLeavesWithTheAbility) {
    ShieldActivator* ability = nullptr;
    Unit gen = MakeGenerator("Generator", {0, 0, 0}, &ability);
    Spawn(gen);
    ASSERT_EQ(ShieldBuffs(gen), 1);
    for (Buff* b : gen.go->GetComponents<Buff>()) {
        EXPECT_EQ(b->MyTag, BuffTag::Immortality);
        EXPECT_EQ(b->Duration, std::numeric_limits<float>::max());
    }
    ability->gameObject()->SetActive(false); // the model of another kind is shown
    Step(1);
    EXPECT_EQ(ShieldBuffs(gen), 0);
    EXPECT_TRUE(ability->watcher->units.empty());
}

} // namespace
