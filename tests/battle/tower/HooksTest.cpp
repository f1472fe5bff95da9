// The hooks a level pours into the tower and its gun: the module hooks around
// the unit intake in their order, the tower's per-step, per-attack and
// per-level events, the sale share of Recycle modules, and the tower view's
// hooks through the tower's view interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/UnitTarget.h"
#include "battle/tower/TowerKit.h"
#include "modules/Mirror.h"
#include "modules/Recycle.h"

using namespace game;
using namespace tower_test;

namespace {

using Journal = std::vector<std::string>;

// Records what a tower and its gun call, and in which order, by writing lines into a journal that
// is compared as a whole. A test builds a tower, lets it appear, pours in a level record with
// SetStats and then attacks a unit or steps the physics. Letting the tower appear runs level 1,
// which empties the step and attack events, so handlers meant to last come in after that or
// through the record. Tests that name the tower in the journal must set the shared tower pointer
// first, as it is how the hooks recognise it.
class TowerHooks : public TowerScene {
protected:
    // A level record carrying the hooks named in `which` (letters: b OnHitBuff, h OnHit, k OnKill,
    // a AOEOnKill, x AddAttacks), each writing its arguments into the journal under `tag`.
    TowerStats Record(const std::string& which, const std::string& tag) {
        TowerStats s;
        s.Damage = 25;
        s.AtkSpeed = 200;
        s.Range = 3;
        const engine::DelegateKey key{this, "hook"};
        auto name = [](ITarget* t) { return t ? t->ObjectId() : std::string("none"); };
        if (which.find('b') != std::string::npos)
            s.OnHitBuff.Add({key, [this, tag, name](TowerBase* tw, ITarget* t, float p) {
                                 journal.push_back(tag + " buff " + Who(tw) + " " + name(t) + " " + Num(p));
                             }});
        if (which.find('h') != std::string::npos)
            s.OnHit.Add({key, [this, tag, name](TowerBase* tw, ITarget* t, float d, float p) {
                             journal.push_back(tag + " hit " + Who(tw) + " " + name(t) + " " + Num(d) + " " + Num(p));
                             // The flag is read when the hook runs, so one installed record serves
                             // both kinds of case. The kill happens inside the on-hit hook, before
                             // the gun's own damage is taken in.
                             if (killOnHit) t->TakeDamage(10000, DamageType::FIX_DAMAGE);
                         }});
        if (which.find('k') != std::string::npos)
            s.OnKill.Add({key, [this, tag](TowerBase*, ITarget* t, float p) {
                              // The health is read at the moment of the call, which proves that
                              // the damage was already taken when the kill hook runs.
                              journal.push_back(tag + (t->HP() <= 0 ? " kill dead " : " kill alive ") + Num(p));
                          }});
        if (which.find('a') != std::string::npos)
            s.AOEOnKill.Add({key, [this, tag](TowerBase*, ITarget*, float area, float p) {
                                 journal.push_back(tag + " splash " + Num(area) + " " + Num(p));
                             }});
        if (which.find('x') != std::string::npos)
            s.AddAttacks.Add({key, [this, tag](TowerBase*, ITarget*, float d, float delay, float p) {
                                  journal.push_back(tag + " extra " + Num(d) + " " + Num(delay) + " " + Num(p));
                              }});
        return s;
    }
    std::string Who(TowerBase* t) const { return t == tower ? "tower" : "other"; }
    // Trailing zeros are cut up to the decimal point, then the point itself: 12.500000 becomes
    // 12.5 and 100.000000 becomes 100. The zeros of whole numbers stay because the point stops the
    // cut.
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Sets the health afresh on each unit taken out and makes it attackable at once, without
    // waiting for a spawn end. With armour type NONE the full damage counts, so 25 takes 100 down
    // to 75.
    UnitTarget* Unit(float hp) {
        unitStats.MaxHp = hp;
        UnitBase* u = TakeOutUnit();
        auto* t = u->GetComponent<UnitTarget>();
        t->Init(TargetStats(0, hp, ArmorType::NONE, 0.3f, 0), ObjectType::INFANTRY, "U");
        t->SetHP(hp);
        t->SetEnabledToAttack(true);
        return t;
    }

    Journal journal;
    TowerBase* tower = nullptr;
    bool killOnHit = false;
};

TEST_F(TowerHooks, AHitRunsTheHooksAroundTheIntakeInTheirOrder) {
    struct Case {
        const char* name;
        float hp;
        float percentage;
        bool dead; // the target was killed before the hit
        bool killOnHit;
        Journal expected;
        float hpAfter;
    };
    // In the extra lines the numbers are damage, delay and share. At share 0.5 the intake and the
    // extra attack use 25 * 0.5 = 12.5, leaving 87.5 health, while the on-hit hook still gets 25.
    const std::vector<Case> cases = {
        {"a hit that does not kill", 100, 1, false, false,
         {"L buff tower U 1", "L hit tower U 25 1", "L extra 25 0.5 1"}, 75},
        {"a killing hit: kill and splash once, then the extra attacks", 20, 1, false, false,
         {"L buff tower U 1", "L hit tower U 25 1", "L kill dead 1", "L splash 1 1", "L extra 25 0.5 1"}, 0},
        {"a rocket's share scales the intake and the extra attack, not the on-hit damage", 100, 0.5f, false, false,
         {"L buff tower U 0.5", "L hit tower U 25 0.5", "L extra 12.5 0.5 0.5"}, 87.5f},
        {"a target already dead runs nothing", 100, 1, true, false, {}, 0},
        {"an on-hit module that kills before the intake still leads to the kill hooks", 100, 1, false, true,
         {"L buff tower U 1", "L hit tower U 25 1", "L kill dead 1", "L splash 1 1", "L extra 25 0.5 1"}, 0},
    };
    Built b = Build();
    tower = b.tower;
    Appear(b);
    TowerStats record = Record("bhkax", "L");
    b.tower->SetStats(record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitTarget* t = Unit(c.hp);
        if (c.dead) t->TakeDamage(10000, DamageType::FIX_DAMAGE);
        killOnHit = c.killOnHit;
        // The journal is cleared after the target is prepared, so it holds only what this one
        // attack writes.
        journal.clear();
        b.gun->RawAttack(25, t, c.percentage);
        EXPECT_EQ(journal, c.expected);
        // A killing hit can leave health below zero, as 20 - 25 does, so the value is raised to 0
        // before comparing.
        EXPECT_FLOAT_EQ(std::max(t->HP(), 0.0f), c.hpAfter);
        // Seventy steps of 0.02 make 1.4 seconds.
        Step(70, 0.02f); // the death ends and the unit goes back to the pool
        if (t->HP() <= 0) t->GetComponent<UnitBase>()->DieEnd();
        Step(1, 0.02f);
    }
}

TEST_F(TowerHooks, ALevelWithoutAHookKeepsThePreviousLevelsHookOnTheGun) {
    Built b = Build();
    tower = b.tower;
    Appear(b);
    TowerStats one = Record("hk", "one");
    b.tower->SetStats(one);
    TowerStats two = Record("k", "two"); // no on-hit delegate
    // Only the hooks present in the new record replace those on the gun. The kill hook now writes
    // "two" and no longer "one", while the on-hit hook of the first record stays.
    b.tower->SetStats(two);
    UnitTarget* t = Unit(20);
    journal.clear();
    b.gun->RawAttack(25, t, 1);
    EXPECT_EQ(journal, (Journal{"one hit tower U 25 1", "two kill dead 1"}));
}

TEST_F(TowerHooks, ALevelChangeEmptiesTheStepAndAttackEventsBeforeTheNewModulesInstall) {
    Built b = Build();
    tower = b.tower;
    int steps = 0, attacks = 0, bonuses = 0;
    // These handlers are added before the tower appears, so they are expected to be gone without
    // ever having counted.
    b.tower->OnUpdateTower.Add({engine::DelegateKey{this, "step"}, [&](TowerBase*) { ++steps; }});
    b.tower->OnAttackTower.Add({engine::DelegateKey{this, "atk"}, [&](TowerBase*, ITarget*) { ++attacks; }});
    Appear(b); // level 1 empties both
    Step(10, 0.02f);
    EXPECT_EQ(steps, 0);

    // A tower-side module installs its handlers from the level's BaseBonus, once per level change.
    TowerStats record = Record("", "L");
    // The handlers are added from inside the level change, after the events were emptied, and
    // therefore survive it. Added before SetStats, they would be lost.
    record.BaseBonus.Add({engine::DelegateKey{this, "bonus"}, [&](TowerBase* tw) {
                              ++bonuses;
                              tw->OnUpdateTower.Add({engine::DelegateKey{this, "step"}, [&](TowerBase*) { ++steps; }});
                              tw->OnAttackTower.Add(
                                  {engine::DelegateKey{this, "atk"}, [&](TowerBase* t, ITarget*) {
                                       // Raised after the gun took the shot's damage: a change counts from the next shot.
                                       journal.push_back("attack " + Num(t->Gun()->Damage()));
                                       // The first shot already carries 25 when the damage becomes
                                       // 26, so the journal and the damage received both read 25,
                                       // 26, 27.
                                       t->Gun()->SetDamage(t->Gun()->Damage() + 1);
                                       ++attacks;
                                   }});
                          }});
    b.tower->SetStats(record);
    EXPECT_EQ(bonuses, 1);
    Step(10, 0.02f);
    EXPECT_EQ(steps, 10); // one per physics step

    UnitTarget* t = Unit(1000);
    std::vector<float> damage;
    t->AddTakeDamageEvent({engine::DelegateKey{this, "dmg"}, [&](int d, DamageType) { damage.push_back(static_cast<float>(d)); }});
    // Waits at most 12 seconds for three shots and stops on the step of the third, so no fourth
    // entry gets in. The unit's 1000 health outlasts the 78 damage.
    for (int i = 0; i < 600 && attacks < 3; ++i) Step(1, 0.02f);
    ASSERT_EQ(attacks, 3);
    EXPECT_EQ(journal, (Journal{"attack 25", "attack 26", "attack 27"}));
    EXPECT_EQ(damage, (std::vector<float>{25, 26, 27}));

    // Levels 2 and 3 of the prototype carry no tower-side module: the handlers are gone.
    bank->_energy = 1000;
    b.tower->LevelUp();
    steps = 0;
    Step(10, 0.02f);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(b.tower->OnAttackTower.Empty());
}

TEST_F(TowerHooks, ModuleAndViewLevelHandlersRunInTheOrderAdded) {
    Built b = Build();
    struct ViewSide {
        Journal* j;
        void OnLevelUp() { j->push_back("view"); }
    } view{&journal};
    // The interface adds to the same list as the direct calls on OnLevelUpEvent, so the view's
    // handler lands between the two modules. The level is already raised when the handlers run, as
    // the first line shows.
    ITowerEvents* events = b.tower;
    b.tower->OnLevelUpEvent.Add({engine::DelegateKey{this, "m1"}, [&](TowerBase* t) {
                                     journal.push_back("module 1 level " + std::to_string(t->MyLevel));
                                 }});
    events->AddOnLevelUpEvent({&view, &ViewSide::OnLevelUp});
    b.tower->OnLevelUpEvent.Add({engine::DelegateKey{this, "m2"}, [&](TowerBase*) { journal.push_back("module 2"); }});
    Appear(b);
    EXPECT_EQ(journal, (Journal{"module 1 level 1", "view", "module 2"}));
    // A newly built delegate removes the old one because the object and the method match; the view
    // must therefore stay the same object.
    events->RemoveOnLevelUpEvent({&view, &ViewSide::OnLevelUp});
    journal.clear();
    b.tower->SetLevel(2);
    EXPECT_EQ(journal, (Journal{"module 1 level 2", "module 2"}));
}

TEST_F(TowerHooks, TheViewHooksReachTheViewThroughTheTowerInterface) {
    Built b = Build();
    ITowerEvents* events = b.tower;
    std::vector<std::string> seen;
    events->AddSelectTowerAction({engine::DelegateKey{this, "sel"}, [&](bool s) { seen.push_back(s ? "select" : "deselect"); }});
    events->AddSellAction({engine::DelegateKey{this, "sell"}, [&](float d) { seen.push_back("sell " + Num(d)); }});
    // Selection reaches the view even before the tower has appeared. The sale passes its amount on
    // unchanged.
    b.tower->SelectTower(true);
    b.tower->SelectTower(false);
    Appear(b);
    b.tower->SellTower(45);
    EXPECT_EQ(seen, (std::vector<std::string>{"select", "deselect", "sell 45"}));
    EXPECT_EQ(events->MyElement(), ElementType::None);
}

TEST_F(TowerHooks, RecycleModulesRaiseTheSaleShareWhenActiveAndNeverLowerIt) {
    Recycle high, low;
    high.level = low.level = 1;
    high.sellPersent = 0.8f;
    low.sellPersent = 0.5f;
    Mirror mirror;
    struct Case {
        const char* name;
        ModuleSet slots;
        std::vector<float> shareByLevel; // after building, after level 2, after level 3
    };
    // The share starts at 0.7 and a module in slot 0 is first counted at level 2. There 0.8
    // replaces 0.7, while 0.5 is lower and changes nothing.
    const std::vector<Case> cases = {
        {"none", {}, {0.7f, 0.7f, 0.7f}},
        {"a higher share in slot 0 counts from level 2", {&high}, {0.7f, 0.8f, 0.8f}},
        {"a lower share never lowers it", {&low}, {0.7f, 0.7f, 0.7f}},
        {"a mirror of a Recycle is no Recycle", {&mirror, &low}, {0.7f, 0.7f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto->MyModes = c.slots;
        // Slots the row does not name are filled with null, so the set has its full length.
        proto->MyModes.resize(Prototype::MAX_MODES, nullptr);
        Built b = Build();
        Appear(b);
        // The energy is refilled for each tower, as both level-ups below draw on it.
        bank->_energy = 1000;
        std::vector<float> shares{b.tower->sellPersent};
        b.tower->LevelUp();
        shares.push_back(b.tower->sellPersent);
        b.tower->LevelUp();
        shares.push_back(b.tower->sellPersent);
        EXPECT_EQ(shares, c.shareByLevel);
        // The tower is removed and a step run so that the next row builds on a cleared spot.
        engine::Destroy(b.tower->gameObject());
        Step(1, 0.02f);
    }
}

TEST_F(TowerHooks, TheTowerFollowsAMovingSpot) {
    Built b = Build();
    Appear(b);
    // The spot moves after the tower is built, so a position copied only once would be out of
    // date; one step is enough to catch up.
    spot->transform()->SetPosition({1, 0.5f, 2});
    Step(1, 0.02f);
    EXPECT_EQ(b.tower->transform()->position(), (engine::Vector3{1, 0.5f, 2}));
}

} // namespace
