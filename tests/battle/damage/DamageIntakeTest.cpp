// The damage intake of BasicTarget and UnitTarget: type rules, evasion, armour,
// laser resistance, shields and elements, and the events a hit raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "battle/BasicTarget.h"
#include "battle/ModuleAttacker.h"
#include "battle/UnitTarget.h"
#include "core/DataAssetDatabase.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/storage/Settings.h"
#include "engine/util/Random.h"
#include "menus/PlayGamesScript.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Fixture for both suites in this file. MakeTarget hooks its events up to the handlers here:
// journal keeps the order of different events, reported the damage numbers and evaded the number
// of evasions.
class DamageIntake : public testing_support::EngineFixture {
protected:
    // A template so that the unit suite can build a UnitTarget through the same steps. The events
    // are hooked up last, so nothing the setup raises lands in the journal. Armour and evasion
    // default to 0, which lets a hit through at full size.
    template <class T = BasicTarget>
    T* MakeTarget(float hp, float armor = 0, ArmorType armorType = ArmorType::NORMAL, int evasion = 0) {
        engine::GameObject* go = Make("Target");
        T* t = go->AddComponent<T>();
        // Mind the order: TargetStats takes the armour first and the health second, the reverse of
        // this helper.
        t->Init(TargetStats(armor, hp, armorType, 1, evasion), ObjectType::INFANTRY, "Target");
        t->SetHP(hp);
        t->SetEnabledToAttack(true);
        t->AddTakeDamageEvent({this, &DamageIntake::OnTakeDamage});
        t->AddIJustHaveEvaded({this, &DamageIntake::OnEvaded});
        t->AddDieStartEvent({this, &DamageIntake::OnDieStart});
        return t;
    }

    void OnTakeDamage(int damage, DamageType type) {
        reported.push_back(damage);
        journal.push_back(std::string("damage ") + std::string(engine::ToName(type)));
    }
    void OnEvaded() {
        ++evaded;
        journal.push_back("evaded");
    }
    void OnDieStart(ITarget*) { journal.push_back("die start"); }

    std::vector<int> reported;
    std::vector<std::string> journal;
    int evaded = 0;
};

// One hit on a fresh target. A negative healthLost means the hit healed.
struct PlainCase {
    const char* name;
    DamageType type;
    ArmorType armorType;
    float armor;
    int evasion;
    float damage;
    float healthLost;
    bool evadedHit;
};

// Armour counts as a percentage for NORMAL and LASER: a hit of 100 on armour 25 takes 75, on -50
// it takes 150, and on 150 it gives 50 back. LASER on LASER_RESIST takes half and skips the
// armour. The other types pass at full size, and FIX_DAMAGE cannot be evaded either.
TEST_F(DamageIntake, PlainIntakeAppliesTheRuleOfEachDamageType) {
    const PlainCase cases[] = {
        {"normal on armour 25", DamageType::NORMAL, ArmorType::NORMAL, 25, 0, 100, 75, false},
        {"normal on armour -50", DamageType::NORMAL, ArmorType::NORMAL, -50, 0, 100, 150, false},
        {"normal on armour 150 heals", DamageType::NORMAL, ArmorType::NORMAL, 150, 0, 100, -50, false},
        {"laser on laser-resistant, armour ignored", DamageType::LASER, ArmorType::LASER_RESIST, 25, 0, 100, 50, false},
        {"laser on normal armour type", DamageType::LASER, ArmorType::NORMAL, 25, 0, 100, 75, false},
        {"laser on armour type none", DamageType::LASER, ArmorType::NONE, 25, 0, 100, 75, false},
        {"normal on laser-resistant", DamageType::NORMAL, ArmorType::LASER_RESIST, 25, 0, 100, 75, false},
        {"gauss ignores armour", DamageType::GAUSS, ArmorType::NORMAL, 90, 0, 100, 100, false},
        {"lightning ignores armour", DamageType::LIGHTNING, ArmorType::NORMAL, 90, 0, 100, 100, false},
        {"rocket ignores armour", DamageType::ROCKET, ArmorType::NORMAL, 90, 0, 100, 100, false},
        {"gatling ignores armour", DamageType::GATLING, ArmorType::NORMAL, 90, 0, 100, 100, false},
        {"mortar ignores armour", DamageType::MORTAR, ArmorType::NORMAL, 90, 0, 100, 100, false},
        {"time ignores armour", DamageType::TIME, ArmorType::NORMAL, 90, 0, 100, 100, false},
        {"fix damage: no armour", DamageType::FIX_DAMAGE, ArmorType::NORMAL, 50, 0, 100, 100, false},
        {"fix damage is never evaded", DamageType::FIX_DAMAGE, ArmorType::NORMAL, 0, 100, 100, 100, false},
        {"time can be evaded", DamageType::TIME, ArmorType::NORMAL, 0, 100, 100, 0, true},
        {"normal: evasion 100 always evades", DamageType::NORMAL, ArmorType::NORMAL, 0, 100, 100, 0, true},
        {"laser: evasion 150 always evades", DamageType::LASER, ArmorType::NORMAL, 0, 150, 100, 0, true},
        {"evasion -5 never evades", DamageType::NORMAL, ArmorType::NORMAL, 0, -5, 100, 100, false},
    };
    // A fixed seed makes the run repeatable. The evasion values in the table are 0 or less, or 100
    // or more, so no row hangs on a draw.
    engine::Random::InitState(7);
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both belong to the fixture and would carry over from the row before.
        reported.clear();
        evaded = 0;
        // With 1000 health no row comes near zero, so a death cannot disturb the counts.
        BasicTarget* t = MakeTarget(1000, c.armor, c.armorType, c.evasion);
        t->TakeDamage(c.damage, c.type);
        EXPECT_FLOAT_EQ(1000 - t->HP(), c.healthLost);
        EXPECT_EQ(evaded, c.evadedHit ? 1 : 0);
        // An evaded hit reports nothing else; an applied one reports its damage once.
        EXPECT_EQ(reported.size(), c.evadedHit ? 0u : 1u);
    }
}

// Armour 33 leaves 67 of the first hit. GAUSS ignores it, so 10.9 and -2.7 arrive unchanged and
// are cut to 10 and -2; rounding down would give -3.
TEST_F(DamageIntake, ReportedDamageIsTruncatedTowardZero) {
    BasicTarget* t = MakeTarget(1000, 33);
    t->TakeDamage(100, DamageType::NORMAL); // 67 lost
    t->TakeDamage(10.9f, DamageType::GAUSS);
    t->TakeDamage(-2.7f, DamageType::GAUSS);
    EXPECT_EQ(reported, (std::vector<int>{67, 10, -2}));
}

TEST_F(DamageIntake, EvasionFollowsTheSeededGenerator) {
    // Evasion 30: a hit is evaded when value() x 100 is at most 30; each hit draws one value.
    engine::Random::InitState(2024);
    std::vector<bool> expected;
    // Plays the generator's sequence through once to learn which hits have to be evaded.
    for (int i = 0; i < 200; ++i) expected.push_back(engine::Random::value() * 100.0f <= 30.0f);

    // Back to the same seed, so the target's hits draw the same 200 values. An extra draw anywhere
    // between here and the last hit would shift the sequence and break the match.
    engine::Random::InitState(2024);
    // Enough health for 200 hits of 1 without a death. Whole numbers of this size are exact in a
    // float, so comparing before and after with == is sound.
    BasicTarget* t = MakeTarget(1e6f, 0, ArmorType::NORMAL, 30);
    int expectedEvasions = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = t->HP();
        const int evadedBefore = evaded;
        t->TakeDamage(1, DamageType::NORMAL);
        // Stops at the first mismatch, since one draw out of step would make the following hits
        // differ as well.
        ASSERT_EQ(evaded - evadedBefore == 1, expected[static_cast<size_t>(i)]) << "hit " << i;
        ASSERT_EQ(before == t->HP(), expected[static_cast<size_t>(i)]) << "hit " << i;
        expectedEvasions += expected[static_cast<size_t>(i)] ? 1 : 0;
    }
    EXPECT_EQ(evaded, expectedEvasions);
    // At 30 percent about 60 of 200 hits are evaded. The wide bounds catch a sequence that evades
    // nearly nothing or nearly everything, which the comparison with expected alone would accept.
    EXPECT_GT(evaded, 30);
    EXPECT_LT(evaded, 90);

    // Evasion 0 draws nothing from the generator.
    engine::Random::InitState(5);
    // The first value after the seed is remembered, then the seed is set again and a target is
    // hit. If the next draw equals that value, neither the setup nor the hit has used the
    // generator.
    const float first = engine::Random::value();
    engine::Random::InitState(5);
    MakeTarget(100)->TakeDamage(1, DamageType::NORMAL);
    EXPECT_EQ(engine::Random::value(), first);
}

// Evasion is 100 here, so a hit that got as far as the evasion check would leave "evaded" in the
// journal. An empty journal shows that the refusal comes first, even for FIX_DAMAGE.
TEST_F(DamageIntake, UnattackableTargetTakesNothingAndReportsNothing) {
    BasicTarget* t = MakeTarget(100, 0, ArmorType::NORMAL, 100);
    t->SetEnabledToAttack(false);
    for (DamageType type : {DamageType::NORMAL, DamageType::FIX_DAMAGE, DamageType::TIME, DamageType::LASER})
        t->TakeDamage(500, type);
    EXPECT_FLOAT_EQ(t->HP(), 100);
    EXPECT_TRUE(journal.empty());
}

// The first hit takes the health from 100 to -50: the death is raised, then the damage reported.
// The second goes from -50 to -60, crosses nothing and only reports damage.
TEST_F(DamageIntake, CrossingZeroRaisesDieStartOnceAndBeforeTheDamageReport) {
    BasicTarget* t = MakeTarget(100);
    t->TakeDamage(150, DamageType::NORMAL);
    t->TakeDamage(10, DamageType::NORMAL); // still attackable here: health falls further, no second death
    EXPECT_EQ(journal, (std::vector<std::string>{"die start", "damage NORMAL", "damage NORMAL"}));
    EXPECT_FLOAT_EQ(t->HP(), -60);
    // The collider is on only while the health is above 0.
    EXPECT_FALSE(t->targetCollider()->enabled());
    // Raising the health above 0 again brings the collider back and makes a second crossing
    // possible.
    t->SetHP(5);
    EXPECT_TRUE(t->targetCollider()->enabled());
    // Sets the health to -1. Coming from 5 that is a new crossing, which is why "die start" is
    // counted twice at the end.
    t->DieMotherFuckerDie();
    EXPECT_FLOAT_EQ(t->HP(), -1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "die start"), 2);
}

// The steps run in order on one target, and each starts from the state the one before left behind,
// so they cannot be reordered or removed singly. Turning attackable on from off raises the event
// twice, the other changes once.
TEST_F(DamageIntake, StateChangedEventOnAttackableAndFlyingChanges) {
    BasicTarget* t = MakeTarget(100);
    int raised = 0;
    t->AddStateChangedEvent({engine::DelegateKey{this, "count"}, [&raised](ITarget*) { ++raised; }});
    // Inside this test the name hides the Step of the fixture.
    struct Step {
        const char* what;
        void (*apply)(BasicTarget*);
        int expected;
    };
    const Step steps[] = {
        {"true on attackable: once", [](BasicTarget* x) { x->SetEnabledToAttack(true); }, 1},
        {"true to false: once", [](BasicTarget* x) { x->SetEnabledToAttack(false); }, 1},
        {"false on unattackable: never", [](BasicTarget* x) { x->SetEnabledToAttack(false); }, 0},
        {"false to true: twice", [](BasicTarget* x) { x->SetEnabledToAttack(true); }, 2},
        {"flying changes: once", [](BasicTarget* x) { x->SetHasFly(true); }, 1},
        {"flying unchanged: never", [](BasicTarget* x) { x->SetHasFly(true); }, 0},
        {"death uninit while attackable: once", [](BasicTarget* x) { x->Die_Uninit(); }, 1},
        {"death uninit again: never", [](BasicTarget* x) { x->Die_Uninit(); }, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Counts each step on its own.
        raised = 0;
        s.apply(t);
        EXPECT_EQ(raised, s.expected);
    }
    EXPECT_FALSE(t->EnabledToAttack());
}

// Three things have to come together: a LASER hit, a LASER_RESIST target and a kill. Half of 500
// is 250 and kills a target of 100; half of 10 leaves it at 95, so the flag stays unset.
TEST_F(DamageIntake, LaserKillOnLaserResistantSetsTheStoredFlagOnce) {
    struct Case {
        const char* name;
        DamageType type;
        ArmorType armorType;
        float damage;
        int flag;
    };
    const Case cases[] = {
        {"laser kill on laser-resistant", DamageType::LASER, ArmorType::LASER_RESIST, 500, 1},
        {"laser hit that does not kill", DamageType::LASER, ArmorType::LASER_RESIST, 10, 0},
        {"normal kill on laser-resistant", DamageType::NORMAL, ArmorType::LASER_RESIST, 500, 0},
        {"laser kill on normal armour type", DamageType::LASER, ArmorType::NORMAL, 500, 0},
    };
    engine::Settings& s = engine::Settings::Current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A flag left by an earlier row would hide a missing write, so each row starts without the
        // key. A missing key reads as 0 below.
        s.DeleteKey(PlayGamesScript::KillBuyLaser);
        MakeTarget(100, 0, c.armorType)->TakeDamage(c.damage, c.type);
        EXPECT_EQ(s.GetInt(PlayGamesScript::KillBuyLaser, 0), c.flag);
    }
    // Once set it is left alone (no second write).
    s.SetInt(PlayGamesScript::KillBuyLaser, 1);
    // Saving first leaves nothing pending, so unsaved changes after the kill could only come from
    // a second write of the flag.
    s.Save();
    MakeTarget(100, 0, ArmorType::LASER_RESIST)->TakeDamage(500, DamageType::LASER);
    EXPECT_FALSE(s.HasUnsavedChanges());
    // Pins the text of the key: under another name, values already stored would no longer be
    // found.
    EXPECT_STREQ(PlayGamesScript::KillBuyLaser, "kill_buy_laser");
}

// The size of 150 shows up three times: as the capsule's radius, doubled as its height of 300, and
// as the class MEDIUM.
TEST_F(DamageIntake, InitFromTargetStatsSetsValuesColliderAndSizeClass) {
    engine::GameObject* go = Make("Target");
    // Built by hand instead of by MakeTarget, which sets health and attackable after Init and
    // would blur what Init does by itself.
    BasicTarget* t = go->AddComponent<BasicTarget>();
    t->Init(TargetStats(25, 300, ArmorType::LASER_RESIST, 150, 12), ObjectType::PANZER, "Tank");
    EXPECT_FLOAT_EQ(t->Armor(), 25);
    EXPECT_FLOAT_EQ(t->HP(), 300);
    EXPECT_FLOAT_EQ(t->MaxHP(), 300);
    EXPECT_EQ(t->MyArmorType(), ArmorType::LASER_RESIST);
    EXPECT_EQ(t->TargetType(), ObjectType::PANZER);
    EXPECT_EQ(t->ObjectId(), "Tank");
    EXPECT_FLOAT_EQ(t->EvasionChance(), 12);
    EXPECT_EQ(t->TargetSize(), SizeOfTarget::MEDIUM);
    auto* capsule = dynamic_cast<engine::CapsuleCollider*>(t->targetCollider());
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius, 150);
    EXPECT_FLOAT_EQ(capsule->height, 300);
    EXPECT_EQ(capsule->axis, engine::CapsuleCollider::Z);
    EXPECT_FALSE(capsule->enabled()) << "the capsule starts off";

    // Exactly 100 or 200 keeps the previous class.
    struct SizeCase {
        SizeOfTarget before;
        float size;
        SizeOfTarget after;
    };
    const SizeCase sizes[] = {{SizeOfTarget::BIG, 50, SizeOfTarget::SMALL},
                              {SizeOfTarget::SMALL, 150, SizeOfTarget::MEDIUM},
                              {SizeOfTarget::SMALL, 250, SizeOfTarget::BIG},
                              {SizeOfTarget::BIG, 100, SizeOfTarget::BIG},
                              {SizeOfTarget::SMALL, 200, SizeOfTarget::SMALL},
                              {SizeOfTarget::MEDIUM, 100, SizeOfTarget::MEDIUM}};
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.size);
        BasicTarget* x = Make("Sized")->AddComponent<BasicTarget>();
        // Has to come before Init, as it supplies the class that the rows with 100 and 200 expect
        // to keep.
        x->SetTargetSize(c.before);
        x->Init(TargetStats(0, 1, ArmorType::NONE, c.size, 0), ObjectType::UNIT, "x");
        EXPECT_EQ(x->TargetSize(), c.after);
    }
}

TEST_F(DamageIntake, PositionsAndLifeOfTheTargetObject) {
    engine::GameObject* parent = Make("Map");
    parent->transform().SetPosition({10, 0, 0});
    BasicTarget* t = Make("Target", &parent->transform())->AddComponent<BasicTarget>();
    // With the parent at (10, 0, 0) this gives the world position (11, 2, 3), so local and global
    // cannot be mixed up unnoticed.
    t->transform()->SetLocalPosition({1, 2, 3});
    EXPECT_EQ(t->LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(t->GlobalPosition(), engine::Vector3(11, 2, 3));
    EXPECT_TRUE(t->GameobjectIsAlive());
    engine::Ref<ITarget> handle(t);
    // Destroy only marks the object; it goes with the next Step. That is why t can still be asked
    // in the two checks that follow, and why the handle reads as empty only after the step.
    t->gameObject()->world().Destroy(t->gameObject());
    EXPECT_FALSE(t->GameobjectIsAlive()) << "marked for destruction counts as gone";
    EXPECT_EQ(t->GlobalPosition(), engine::Vector3::zero());
    Step();
    EXPECT_FALSE(handle);
}

// --- the unit intake

class UnitIntake : public DamageIntake {
protected:
    // Fills the shield up to its maximum and only then hooks up the shield events, so filling it
    // leaves nothing in the journal. Fire is the default element because the tests below count on
    // its factors for water and earth.
    UnitTarget* MakeUnit(float hp, float shield, ElementType element = ElementType::Fire) {
        UnitTarget* u = MakeTarget<UnitTarget>(hp);
        u->MyElement = DataAssetDatabase::GetElementS(element);
        u->MaxShield = shield;
        u->SetShield(shield);
        u->AddOnShieldDamage({engine::DelegateKey{this, "shield damage"}, [this] { journal.push_back("shield damage"); }});
        u->AddOnShieldDestroyed(
            {engine::DelegateKey{this, "shield destroyed"}, [this] { journal.push_back("shield destroyed"); }});
        return u;
    }
    ModuleAttacker* MakeGun() { return Make("Gun")->AddComponent<ModuleAttacker>(); }
};

// Fire doubles the water hit of 1000 to 2000, and the shield of 1 swallows all of it, ending at
// -1999. Nothing spills over into the health.
TEST_F(UnitIntake, ShieldTakesTheWholeHitTurnedByTheUnitsElement) {
    // The sample Fire element takes water hits twice: DamageK {1, 1, 1, 2, 0.5}.
    UnitTarget* u = MakeUnit(100, 1);
    u->TakeDamage(1000, DamageType::NORMAL, ElementType::Water, nullptr);
    EXPECT_FLOAT_EQ(u->HP(), 100) << "the health takes nothing, whatever the size of the hit";
    EXPECT_FLOAT_EQ(u->Shield(), 1 - 2000);
    EXPECT_FALSE(u->HasShield());
    // One announcement per crossing, then the absorbed hit.
    EXPECT_EQ(journal, (std::vector<std::string>{"shield destroyed", "shield damage"}));

    journal.clear();
    // The shield is now below 0 and no longer takes part. The same water hit gets factor 1 instead
    // of 2, so 30 comes off the health, not 60.
    u->TakeDamage(30, DamageType::NORMAL, ElementType::Water, nullptr);
    EXPECT_FLOAT_EQ(u->HP(), 70) << "without shield the neutral element turns the hit (factor 1)";
    EXPECT_EQ(journal, (std::vector<std::string>{"damage NORMAL"}));
}

// A hit of 10 on a shield of 50. Earth on Fire counts half and leaves 45, no element counts whole
// and leaves 40. TIME and FIX_DAMAGE skip the shield, and with Water the health loses 10, not 20,
// so the unit's Fire element is skipped as well.
TEST_F(UnitIntake, ShieldedHitsByTypeAndElement) {
    struct Case {
        const char* name;
        DamageType type;
        ElementType attacker;
        float shieldLeft;
        float hpLeft;
    };
    const Case cases[] = {
        {"earth on fire: half on the shield", DamageType::GAUSS, ElementType::Earth, 45, 100},
        {"none on fire: whole on the shield", DamageType::LASER, ElementType::None, 40, 100},
        {"time passes the shield", DamageType::TIME, ElementType::Water, 50, 90},
        {"fix damage passes the shield", DamageType::FIX_DAMAGE, ElementType::Water, 50, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitTarget* u = MakeUnit(100, 50);
        u->TakeDamage(10, c.type, c.attacker, nullptr);
        EXPECT_FLOAT_EQ(u->Shield(), c.shieldLeft);
        EXPECT_FLOAT_EQ(u->HP(), c.hpLeft);
    }
}

// Changes the neutral element's factor for Air to 0.5, so a hit of 40 takes 20. The unit is Earth,
// yet it is the changed neutral entry that shows in the result.
TEST_F(UnitIntake, UnshieldedHitIsTurnedByTheRegistrysNeutralElement) {
    Element* neutral = DataAssetDatabase::GetElementS(ElementType::None);
    ASSERT_NE(neutral, nullptr);
    neutral->DamageK[static_cast<size_t>(ElementType::Air)] = 0.5f;
    UnitTarget* u = MakeUnit(100, 0, ElementType::Earth);
    u->TakeDamage(40, DamageType::NORMAL, ElementType::Air, nullptr);
    EXPECT_FLOAT_EQ(u->HP(), 80) << "the unit's own element plays no part without a shield";
}

// The shield does not ask whether the unit can be attacked. Its 50 go to 40 and then to -60; the
// third hit finds no shield, reaches the plain intake and is refused there, so the health stays at
// 100.
TEST_F(UnitIntake, ShieldAndLastAttackerWorkEvenOnUnattackableUnits) {
    UnitTarget* u = MakeUnit(100, 50);
    u->SetEnabledToAttack(false);
    ModuleAttacker* gun = MakeGun();
    u->TakeDamage(10, DamageType::NORMAL, ElementType::None, gun);
    EXPECT_FLOAT_EQ(u->Shield(), 40);
    EXPECT_EQ(u->LastAttacker.get(), gun);
    u->TakeDamage(100, DamageType::NORMAL, ElementType::None, nullptr);
    EXPECT_EQ(u->LastAttacker.get(), gun) << "no gun given keeps the last one";
    u->TakeDamage(100, DamageType::NORMAL, ElementType::None, nullptr);
    EXPECT_FLOAT_EQ(u->HP(), 100) << "past the shield the plain intake refuses an unattackable unit";

    // The last attacker is a checked handle: it reads as none once that gun is gone.
    gun->gameObject()->world().DestroyImmediate(gun->gameObject());
    EXPECT_FALSE(u->LastAttacker);
}

// A crossing goes from above 0 to 0 or below. 5 to 0 and 3 to -2 count, 0 to -1 and -1 to 3 do
// not. The setter alone does not raise the shield damage event.
TEST_F(UnitIntake, ShieldSetterAnnouncesEachCrossingOnce) {
    UnitTarget* u = MakeUnit(100, 0);
    u->SetShield(5);
    u->SetShield(0);
    u->SetShield(-1);
    u->SetShield(3);
    u->SetShield(-2);
    EXPECT_EQ(journal, (std::vector<std::string>{"shield destroyed", "shield destroyed"}));
}

// A unit without an agent has no route to measure. The largest float makes it compare as farther
// away than one that has.
TEST_F(UnitIntake, RemainingDistanceOffTheMeshIsTheLargestFloat) {
    UnitTarget* u = MakeUnit(100, 0);
    EXPECT_EQ(u->RemainingDistance(), std::numeric_limits<float>::max()) << "no agent";
}

TEST_F(UnitIntake, RemainingDistanceWhileARouteIsPendingIsTheWholeRouteStillWalked) {
    auto* ground = Make("Ground")->AddComponent<engine::NavMeshSource>();
    ground->AddBox(engine::Vector3(0, -0.5f, 0), engine::Vector3(20, 1, 10));
    // Stands across the straight line from -8 to 8, so the route has to bend around it and gets
    // more than one leg.
    auto* block = Make("Tower");
    block->transform().SetPosition(engine::Vector3(0, 1, 0));
    block->AddComponent<engine::NavMeshObstacle>()->SetSize(engine::Vector3(2, 2, 6));
    UnitTarget* u = MakeUnit(100, 0);
    u->transform()->SetPosition(engine::Vector3(-8, 0, 0));
    auto* agent = u->gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4;
    ASSERT_TRUE(agent->SetDestination(engine::Vector3(8, 0, 0)));
    Step(10);
    // The length of the route being walked, which has to stay the answer while the next route is
    // still pending.
    const float walking = u->RemainingDistance();
    ASSERT_FLOAT_EQ(walking, agent->remainingDistance());
    const auto corners = agent->path().corners();
    ASSERT_GE(corners.size(), 3u);
    // The first leg has to be clearly longer than the tolerance of the last check. Otherwise an
    // answer that left it out could still pass.
    const float firstLeg = engine::Vector3::Distance(corners[0], corners[1]);
    ASSERT_GT(firstLeg, 1.0f);

    ASSERT_TRUE(agent->SetDestination(engine::Vector3(8, 0, 4)));
    // No step is taken after the new destination, so its route is not ready when the unit is
    // asked.
    ASSERT_TRUE(agent->pathPending());
    EXPECT_NEAR(u->RemainingDistance(), walking, 1e-3f) << "from the unit's own position on, first leg included";
}

// The length is kept between asks; whatever changes the route, the place or the agent within a
// frame is seen by the very next ask, as a fresh measure would see it.
TEST_F(UnitIntake, RemainingDistanceSeesEveryChangeWithinTheFrame) {
    auto* ground = Make("Ground")->AddComponent<engine::NavMeshSource>();
    ground->AddBox(engine::Vector3(0, -0.5f, 0), engine::Vector3(40, 1, 10));
    UnitTarget* u = MakeUnit(100, 0);
    u->transform()->SetPosition(engine::Vector3(-8, 0, 0));
    auto* agent = u->gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4;
    ASSERT_TRUE(agent->SetDestination(engine::Vector3(8, 0, 0)));
    Step(10);
    constexpr float kOff = std::numeric_limits<float>::max();
    // Lives outside the table because the row for a new route fills it and hands it to the agent.
    engine::NavMeshPath path;
    // An ASSERT inside apply leaves only that function, not the test; the comparison afterwards
    // still runs.
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::function<float()> fresh; // what a first ask would answer now
    };
    // The agent's own measure serves as the fresh answer. It is asked when the lambda is called,
    // after the change, not when the table is built.
    auto own = [agent] { return agent->remainingDistance(); };
    // The rows build on each other: all use the same agent, and enabling it again needs the row
    // that disabled it.
    const Case cases[] = {
        {"moved by the crowd", [&] { Step(); }, own},
        {"put elsewhere", [&] { agent->SetNextPosition(agent->nextPosition() + engine::Vector3(1, 0, 0)); }, own},
        {"a new route", [&] { ASSERT_TRUE(agent->CalculatePath(engine::Vector3(16, 0, 0), path));
                               ASSERT_TRUE(agent->SetPath(path)); }, own},
        {"warped", [&] { ASSERT_TRUE(agent->Warp(engine::Vector3(-2, 0, 0)));
                          ASSERT_TRUE(agent->SetDestination(engine::Vector3(4, 0, 0))); Step(); }, own},
        {"disabled", [&] { agent->SetEnabled(false); }, [] { return kOff; }},
        {"enabled again", [&] { agent->SetEnabled(true); ASSERT_TRUE(agent->SetDestination(engine::Vector3(12, 0, 0)));
                                 Step(); }, own},
        {"off the mesh", [&] { u->transform()->SetPosition(engine::Vector3(60, 0, 0)); Step(); }, [] { return kOff; }},
    };
    // The first ask, after which there is a kept length that could go stale.
    float before = u->RemainingDistance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Exact equality is right here, as nothing has moved since the last ask.
        EXPECT_EQ(u->RemainingDistance(), before) << "asked again unchanged";
        c.apply();
        const float now = u->RemainingDistance();
        // Guards the test itself. If a change left the length the same, a stale answer would pass
        // the next check unnoticed.
        EXPECT_NE(now, before) << "the case changes the answer";
        EXPECT_FLOAT_EQ(now, c.fresh());
        // Carries this answer over as the one the next row has to find unchanged.
        before = now;
    }
}

} // namespace
