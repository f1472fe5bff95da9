// Guns: the attack cycle with its reload, the hit callback's rows, the critical
// roll, area and over-time damage, the range rings and the gun's death.
#include <gtest/gtest.h>


#include "battle/BattleTestKit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/util/Random.h"

using namespace game;
using namespace battle_test;

namespace {

// A target that counts the handlers its death start holds.
class CountingTarget : public BasicTarget {
public:
    // The handler is copied into the count first and moved into the base afterwards; in the other
    // order the count would store a moved-from handler.
    void AddDieStartEvent(TargetHandler h) override {
        held_.Add(h);
        BasicTarget::AddDieStartEvent(std::move(h));
    }
    void RemoveDieStartEvent(const TargetHandler& h) override {
        held_.Remove(h);
        BasicTarget::RemoveDieStartEvent(h);
    }
    size_t DieStartHandlers() const { return held_.Count(); }

private:
    // A shadow of the base's handler list, kept in step by the two overrides so that a test can
    // see whether a gun has taken its handler back.
    engine::Event<ITarget*> held_;
};

// Fixture for the gun tests. The watchers write into one shared journal, and tests can point views
// and AIs at it too, so the order of its entries is the order of the calls across all of them.
class Weapons : public BattleFixture {
protected:
    ~Weapons() override {
        // The messenger's listeners are static and the handler holds this fixture, so it has to go
        // before the fixture does. Removal works by the key, which is why the function can be null
        // here. It also runs for tests that did not call WatchDeaths.
        Messenger<IBaseInfo*>::RemoveListener(GameEvents::ObjectDieStart, {engine::DelegateKey{this, "die"}, nullptr});
    }

    // Records the gun's announcements in the journal.
    void Watch(Attacker* gun) {
        gun->AddTargetInRange({engine::DelegateKey{this, "in"}, [this](IAttacker*, ITarget* t) {
                                   journal.push_back("in " + t->ObjectId());
                               }});
        gun->AddTargetGoOutOfRange({engine::DelegateKey{this, "out"}, [this](IAttacker*, ITarget* t) {
                                        journal.push_back("out " + t->ObjectId());
                                    }});
    }
    // Listens on the global bus, not on a single unit, so deaths are told apart by the name of the
    // object.
    void WatchDeaths() {
        Messenger<IBaseInfo*>::AddListener(GameEvents::ObjectDieStart,
                                           {engine::DelegateKey{this, "die"}, [this](IBaseInfo* info) {
                                                journal.push_back("bus: die start " + info->MyGameObject()->name);
                                            }});
    }
    // Sets the position in one jump and then runs two frames, so that the range rings can notice
    // the change before the test looks.
    void Move(Unit& u, float x, float y = 0) {
        u.go->transform().SetPosition({x, y, 0});
        Step(2, frame);
    }

    Journal journal;
};

// --- the attack cycle

TEST_F(Weapons, ReloadLastsHundredOverAttackSpeedGameSeconds) {
    struct Case {
        float attackSpeed;
        float timeScale;
        double reload; // game seconds
    };
    // The reload is 100 / attack speed: 50 gives 2 s, 200 gives 0.5 s and 40 gives 2.5 s. The two
    // rows with another time scale show that it is counted in game seconds: 50 at half speed is
    // still 2.
    const Case cases[] = {{50, 1, 2.0}, {200, 1, 0.5}, {40, 1, 2.5}, {50, 0.5f, 2.0}, {400, 2, 0.25}};
    const float dt = 0.125f; // exact in binary, so game times are exact sums
    frame = dt;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackSpeed);
        // Rows stand 100 units apart, so the units and towers left from earlier rows stay out of
        // the way.
        Unit u = MakeUnit("U", {0, 100.0f * static_cast<float>(++row), 0});
        Spawn(u);
        Tower t = MakeTower({0, 100.0f * static_cast<float>(row), 0}, Gun(1, c.attackSpeed, 0));
        Spawn(t);
        engine::Time::SetTimeScale(c.timeScale);
        EXPECT_FLOAT_EQ(t.gun->AttackDelay(), static_cast<float>(c.reload));

        // -1 means that the ready event has not come yet.
        double readyAt = -1;
        t.gun->AddReadyToFireEvent({engine::DelegateKey{this, "ready"}, [&readyAt](IAttacker*) {
                                        readyAt = engine::Time::timeAsDouble();
                                    }});
        Step(1, dt);
        const double start = engine::Time::timeAsDouble();
        ASSERT_TRUE(t.gun->Attack(u.target));
        EXPECT_FALSE(t.gun->ReadyToFire()) << "reloading from the attack start";
        // The limit of 10 game seconds ends the loop for a gun that does not reload, and the
        // comparison below then fails on -1.
        while (readyAt < 0 && engine::Time::timeAsDouble() < start + 10) {
            Step(1, dt);
            if (readyAt < 0) {
                // While the event is outstanding, the reload's end must not have been reached, so
                // an event that comes a frame late fails here.
                EXPECT_LT(engine::Time::timeAsDouble(), start + c.reload);
            }
        }
        EXPECT_DOUBLE_EQ(readyAt - start, c.reload);
        EXPECT_TRUE(t.gun->ReadyToFire());
        // The time scale is global, so it is put back before the next row sets up its objects.
        engine::Time::SetTimeScale(1);
    }
}

// The event marks the change from not ready to ready. Writing the value that the gun already has
// raises nothing, in either direction.
TEST_F(Weapons, ReadyEventComesOnlyWhenTheGunBecomesReady) {
    Unit u = MakeUnit("U", {0, 0, 0});
    Spawn(u);
    Tower t = MakeTower({0, 0, 0}, Gun(1, 50, 0));
    Spawn(t);
    int readies = 0;
    t.gun->AddReadyToFireEvent({engine::DelegateKey{this, "ready"}, [&readies](IAttacker*) { ++readies; }});
    ASSERT_TRUE(t.gun->ReadyToFire());
    struct Case {
        const char* name;
        bool write;
        int readiesAfter;
    };
    // The rows form one sequence on one gun and depend on their order: the count goes up at the
    // single row that follows a false with a true.
    const Case cases[] = {
        {"ready again while ready", true, 0},
        {"not ready", false, 0},
        {"not ready again", false, 0},
        {"ready after not ready", true, 1},
        {"ready again", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.gun->SetReadyToFire(c.write);
        EXPECT_EQ(t.gun->ReadyToFire(), c.write);
        EXPECT_EQ(readies, c.readiesAfter);
    }
    // The end of a reload is one more change to ready.
    ASSERT_TRUE(t.gun->Attack(u.target));
    // An attack speed of 50 reloads in 2 s, so 2.5 s covers one reload, and its end adds the
    // second event.
    StepSeconds(2.5f);
    EXPECT_EQ(readies, 2);
}

// Damage per second is damage divided by the delay: 30 / (100 / 50) = 15.
TEST_F(Weapons, AttackSpeedZeroNeverReloadsAndDpsFollowsTheDelay) {
    Unit u = MakeUnit("U", {0, 0, 0});
    Spawn(u);
    Tower t = MakeTower({0, 0, 0}, Gun(30, 50, 0));
    Spawn(t);
    EXPECT_FLOAT_EQ(t.gun->DPS(), 15);
    EXPECT_FLOAT_EQ(t.base->DPS(), 15) << "the object's DPS is the mean of its guns'";
    EXPECT_FLOAT_EQ(AttackStats(1, 50, AttackType::ALL, DamageType::NORMAL, 0, 0, 0, 0, 1, {}, TargetType::ALL).AttackDelay(), 2);

    // 100 / 0 gives no usable delay, so the case is checked on its own: the gun fires once and
    // stays unready. The 20 s waited are ten reloads at the earlier speed.
    t.gun->SetAttackSpeed(0);
    ASSERT_TRUE(t.gun->Attack(u.target));
    StepSeconds(20);
    EXPECT_FALSE(t.gun->ReadyToFire());
}

// Attack's result does not tell whether a shot was fired. A null target gives false, while a
// friendly target, a hidden one or an unheard attack start gives true with no shot and no reload.
TEST_F(Weapons, RefusedAttacksLeaveTheGunReady) {
    Unit enemy = MakeUnit("Enemy", {0, 0, 0});
    Spawn(enemy);
    Unit friendly = MakeUnit("Friend", {0, 0, 0});
    Spawn(friendly, kTowerSide);
    Unit hidden = MakeUnit("Hidden", {0, 0, 0});
    Spawn(hidden);
    hidden.target->SetEnabledToAttack(false);
    Tower t = MakeTower({0, 0, 0}, Gun(1, 50, 0));
    Spawn(t);
    // A gun that no battle object relays: nobody hears its attack start.
    Attacker* loose = Make("Loose")->AddComponent<Attacker>();
    // Given a real attack speed, so that a reload begun by mistake would show as a gun that is not
    // ready.
    loose->SetAttackSpeed(50);
    Step();

    struct Case {
        const char* name;
        Attacker* gun;
        ITarget* target;
        bool result;
    };
    const Case cases[] = {
        {"no target", t.gun, nullptr, false},
        {"target of the gun's own side", t.gun, friendly.target, true},
        {"target not attackable", t.gun, hidden.target, true},
        {"nobody hears the attack start", loose, enemy.target, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.gun->Attack(c.target), c.result);
        EXPECT_TRUE(c.gun->ReadyToFire());
    }
    // Covers the tower gun's three refusals together: the view was not asked to shoot in any of
    // them. The accepted attack after it has to be shot number one.
    EXPECT_TRUE(t.view->shots.empty());

    EXPECT_TRUE(t.gun->Attack(enemy.target));
    ASSERT_EQ(t.view->shots.size(), 1u);
    EXPECT_EQ(t.view->shots[0].point, enemy.target->GlobalPosition());
    EXPECT_EQ(t.view->shots[0].target.get(), enemy.target);
    EXPECT_FALSE(t.gun->Attack(enemy.target)) << "not ready while reloading";
    EXPECT_EQ(t.view->shots.size(), 1u);
}

// The critical roll is made at the landing, once per landing, and not at the attack start. The
// reported value is 10 x 2 = 20, whatever share of the hit lands.
TEST_F(Weapons, CriticalRollScalesTheHitAndReportsTheFullCriticalDamage) {
    struct Case {
        float chance;
        int shots;
    };
    const Case cases[] = {{0, 20}, {1, 20}, {0.5f, 200}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        const float y = 100.0f * static_cast<float>(++row);
        // The large health outlasts 200 landings. The losses are multiples of 2.5, which float
        // still holds exactly near 1e5, so the sum can be compared closely.
        Unit u = MakeUnit("U", {0, y, 0}, 1e5f);
        Spawn(u);
        Tower t = MakeTower({0, y, 0}, Gun(10, 50, 0));
        t.gun->SetCritChance(c.chance);
        t.gun->SetCritMultiplier(2);
        Spawn(t);
        std::vector<int> crits;
        t.base->AddIJustHaveMadenCrit({engine::DelegateKey{this, "crit"}, [&crits](int v) { crits.push_back(v); }});
        ASSERT_TRUE(t.gun->Attack(u.target));

        // The same seed is set twice. The first pass draws the numbers to predict the critical
        // hits, and the second lets the landings draw the same ones. Seeding after the attack
        // start keeps draws made there out of the sequence.
        engine::Random::InitState(99);
        int expectedCrits = 0;
        for (int i = 0; i < c.shots; ++i) expectedCrits += (c.chance > 0 && c.chance >= engine::Random::value()) ? 1 : 0;
        engine::Random::InitState(99);
        // One attack start is landed many times, so no reload comes between the landings.
        for (int i = 0; i < c.shots; ++i) t.view->Land(0, 0.25f); // a rocket's share: a quarter of the hit
        EXPECT_EQ(static_cast<int>(crits.size()), expectedCrits);
        for (int v : crits) EXPECT_EQ(v, 20) << "multiplier x the captured damage, share left out";
        // Each landing deals 10 x 0.25, doubled on a critical hit.
        EXPECT_FLOAT_EQ(1e5f - u.target->HP(), 2.5f * static_cast<float>(c.shots + expectedCrits));
    }
}

// Who is hit depends on two things: whether the landing reports a point, and whether the gun has
// an area. Without a point the target is hit and the area lies around it; with a point the area
// alone decides, and the target has no special place.
TEST_F(Weapons, HitCallbackRowsDecideWhoIsHit) {
    struct Case {
        const char* name;
        float aoe;
        engine::Vector3 point; // relative to the row; zero means "on the target"
        bool pointGiven;
        float lossTarget, lossNear, lossFar, lossFriend, lossHidden;
    };
    // Along x the units stand at 3 (target), 5 (near), 20 (far) and 4 (friend and hidden). An area
    // of 5 around the target or around 4 reaches the first two but not 20, and around 20 it
    // reaches the far one alone.
    const Case cases[] = {
        {"on the target, no area: the target alone", 0, {}, false, 10, 0, 0, 0, 0},
        {"on the target with area 5: everyone else near it once", 5, {}, false, 10, 10, 0, 0, 0},
        {"at a point, no area: nothing at all", 0, {4, 0, 0}, true, 0, 0, 0, 0, 0},
        {"at a point with area 5: everyone there, the target too", 5, {4, 0, 0}, true, 10, 10, 0, 0, 0},
        {"at a far point with area 5: only who is there", 5, {20, 0, 0}, true, 0, 0, 10, 0, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector3 o{0, 100.0f * static_cast<float>(++row), 0};
        Unit target = MakeUnit("Target", o + engine::Vector3(3, 0, 0));
        Unit near = MakeUnit("Near", o + engine::Vector3(5, 0, 0));
        Unit far = MakeUnit("Far", o + engine::Vector3(20, 0, 0));
        Unit friendly = MakeUnit("Friend", o + engine::Vector3(4, 0, 0));
        Unit hidden = MakeUnit("Hidden", o + engine::Vector3(4, 0, 0));
        for (Unit* u : {&target, &near, &far, &hidden}) Spawn(*u);
        // The friend and the hidden unit stand in the middle of the area, so their zero losses
        // come from side and state, not from distance.
        Spawn(friendly, kTowerSide);
        hidden.target->SetEnabledToAttack(false);
        Tower t = MakeTower(o, Gun(10, 50, 0, c.aoe));
        Spawn(t);

        ASSERT_TRUE(t.gun->Attack(target.target));
        // The zero vector stands for no point given. The row origin has y of at least 100, so a
        // real point of this table cannot be mistaken for it.
        t.view->Land(0, 1, c.pointGiven ? o + c.point : engine::Vector3::zero());
        EXPECT_FLOAT_EQ(100 - target.target->HP(), c.lossTarget);
        EXPECT_FLOAT_EQ(100 - near.target->HP(), c.lossNear);
        EXPECT_FLOAT_EQ(100 - far.target->HP(), c.lossFar);
        EXPECT_FLOAT_EQ(100 - friendly.target->HP(), c.lossFriend);
        EXPECT_FLOAT_EQ(100 - hidden.target->HP(), c.lossHidden);
    }
}

// The two forms of Attack differ in when the damage is read. With a target, it is the gun's damage
// at the start, so raising it to 50 in flight changes nothing and the unit drops to 90. With a
// point, it is the value at the landing.
TEST_F(Weapons, TargetAttackCapturesItsDamageThePointAttackReadsItAtTheLanding) {
    Unit a = MakeUnit("A", {3, 0, 0});
    Unit b = MakeUnit("B", {4, 0, 0});
    Spawn(a);
    Spawn(b);
    Tower t = MakeTower({0, 0, 0}, Gun(10, 200, 0));
    Spawn(t);

    ASSERT_TRUE(t.gun->Attack(a.target));
    t.gun->SetDamage(50);
    t.view->Land();
    EXPECT_FLOAT_EQ(a.target->HP(), 90) << "the damage of the attack start";

    t.gun->SetAOERange(2);
    // The attack speed of 200 reloads in 0.5 s, so 0.6 s makes the gun ready again.
    StepSeconds(0.6f);
    // The second argument names a unit to spare, not one to aim at: B stands exactly at the point
    // and takes nothing.
    ASSERT_TRUE(t.gun->Attack(engine::Vector3(4, 0, 0), b.target));
    EXPECT_EQ(t.view->shots.back().point, engine::Vector3(4, 0, 0)) << "the world point, as given";
    EXPECT_EQ(t.view->shots.back().target.get(), nullptr);
    t.gun->SetDamage(20);
    t.view->Land(0, 1, {99, 99, 99}); // the reported point plays no part
    // A is 1 from the point and inside the area of 2. It had 90 left and loses the new 20, not the
    // 50 that the gun had at the attack start.
    EXPECT_FLOAT_EQ(a.target->HP(), 70) << "the damage at the landing, around the given point";
    EXPECT_FLOAT_EQ(b.target->HP(), 100) << "the spared target";

    t.gun->SetAOERange(0);
    StepSeconds(0.6f);
    // The gun has reloaded by now, so the refusal comes from the missing area and not from the
    // reload.
    EXPECT_FALSE(t.gun->Attack(engine::Vector3(4, 0, 0), nullptr)) << "a point attack needs an area";
}

// The first argument of Land is the duration and the second the share: 10 x 0.5 = 5 damage spread
// over 1 s. V stands 1.5 from U, inside the area of 2, and gets the same amount. The 4 s reload
// keeps a second attack from cutting the effect short.
TEST_F(Weapons, OverTimeDamageDealsDamageTimesShareWithinItsDuration) {
    Unit u = MakeUnit("U", {3, 0, 0}, 100);
    Unit v = MakeUnit("V", {4.5f, 0, 0}, 100);
    Spawn(u);
    Spawn(v);
    Tower t = MakeTower({0, 0, 0}, Gun(10, 25, 0, 2)); // 4 s reload, area 2
    Spawn(t);

    ASSERT_TRUE(t.gun->Attack(u.target));
    t.view->Land(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(u.target->HP(), 100) << "nothing lands at once";
    StepSeconds(0.5f);
    // An even spread would give 2.5 at half time. The bounds of 1.5 and 3.5 leave room for damage
    // that comes in ticks.
    const float half = 100 - u.target->HP();
    EXPECT_GT(half, 1.5f);
    EXPECT_LT(half, 3.5f);
    StepSeconds(0.6f);
    EXPECT_NEAR(100 - u.target->HP(), 5.0f, 1e-3f) << "damage x percentage in all, within the duration";
    EXPECT_NEAR(100 - v.target->HP(), 5.0f, 1e-3f) << "and the same around the target";
    StepSeconds(1.0f);
    EXPECT_NEAR(100 - u.target->HP(), 5.0f, 1e-3f) << "nothing after the end";
}

// Damage over time belongs to the gun's current attack, and the start of the next attack ends it
// even before that one lands.
TEST_F(Weapons, SecondAttackStartStopsARunningOverTimeDamage) {
    Unit u = MakeUnit("U", {3, 0, 0}, 1000);
    Spawn(u);
    Tower t = MakeTower({0, 0, 0}, Gun(10, 100, 0)); // 1 s reload
    Spawn(t);
    ASSERT_TRUE(t.gun->Attack(u.target));
    t.view->Land(10.0f, 1.0f); // 1 a second for 10 s
    StepSeconds(1.2f);
    ASSERT_TRUE(t.gun->ReadyToFire());
    ASSERT_TRUE(t.gun->Attack(u.target));
    // Read after the second attack start, so what comes later can be compared exactly. About 1.2 s
    // at 1 damage a second have passed, hence the expected 1.2.
    const float dealt = 1000 - u.target->HP();
    EXPECT_NEAR(dealt, 1.2f, 0.1f);
    StepSeconds(3.0f);
    // The new shot is not landed, so health lost in these 3 s could have come from the first
    // effect alone.
    EXPECT_FLOAT_EQ(1000 - u.target->HP(), dealt);
}

// A point attack can deal its damage over time as well: 8 x 0.25 = 2 for a unit inside the area.
// The centre at 3.5 with an area of 3 takes in the units at 3 and 4, but not the one at 30. With a
// null second argument nobody is spared.
TEST_F(Weapons, OverTimeAreaDamageAtAPointHitsEveryoneThereByTheShare) {
    Unit a = MakeUnit("A", {3, 0, 0}, 1000);
    Unit b = MakeUnit("B", {4, 0, 0}, 1000);
    Unit far = MakeUnit("Far", {30, 0, 0}, 1000);
    for (Unit* u : {&a, &b, &far}) Spawn(*u);
    Tower t = MakeTower({0, 0, 0}, Gun(8, 10, 0, 3));
    Spawn(t);
    ASSERT_TRUE(t.gun->Attack(engine::Vector3(3.5f, 0, 0), nullptr));
    t.view->Land(0.5f, 0.25f);
    StepSeconds(1.0f);
    EXPECT_NEAR(1000 - a.target->HP(), 2.0f, 1e-3f);
    EXPECT_NEAR(1000 - b.target->HP(), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(far.target->HP(), 1000);
}

// --- range rings

TEST_F(Weapons, InnerRingMakesTheRangeAHollowRing) {
    // Starts at 20, outside both rings, so that the first entry is caused by a move and gets into
    // the journal.
    Unit u = MakeUnit("U", {20, 0, 0});
    Spawn(u);
    AttackStats stats = Gun(1, 50, 5);
    // With a maximum of 5 this leaves the band from 2 to 5 as the range. Targets closer than 2
    // count as out of range.
    stats.MinRange = 2;
    Tower t = MakeTower({0, 0, 0}, stats);
    Watch(t.gun);
    Spawn(t);
    ASSERT_NE(t.gun->MaxRangeRelay(), nullptr);
    ASSERT_NE(t.gun->MinRangeRelay(), nullptr);
    EXPECT_EQ(t.gun->MaxRangeRelay()->gameObject()->name, "MaxRangeRelay");
    EXPECT_EQ(t.gun->MinRangeRelay()->gameObject()->name, "MinRange");
    EXPECT_EQ(t.gun->MaxRangeRelay()->gameObject()->layer, MyLayers::IGNORE_LAYER);
    EXPECT_FLOAT_EQ(t.gun->MaxRange(), 5);
    EXPECT_FLOAT_EQ(t.gun->MinRange(), 2);
    EXPECT_FLOAT_EQ(t.gun->MaxRangeRelay()->ColliderOfView()->height, 20);

    // The path 4, 1, 4, 20 crosses the inner edge inwards and outwards and then the outer edge.
    // Stepping inside the inner ring is reported as going out, and coming back from it as a new
    // entry.
    Move(u, 4);
    EXPECT_TRUE(t.gun->IsInRange(u.target));
    Move(u, 1);
    EXPECT_FALSE(t.gun->IsInRange(u.target));
    Move(u, 4);
    Move(u, 20);
    EXPECT_EQ(journal, (std::vector<std::string>{"in U", "out U", "in U", "out U"}));
    EXPECT_TRUE(t.gun->TargetsInRange().empty());

    // Its handlers were left on it: its death later finds nothing to do.
    u.target->DieMotherFuckerDie();
    EXPECT_EQ(journal.size(), 4u);
}

// A gun filters by height (ground or air) and by kind of object. A target that fails a filter is
// still tracked inside the ring, but in the separate list of those that could not be attacked.
TEST_F(Weapons, FiltersListUnfitTargetsAsNotAttackable) {
    struct Case {
        const char* name;
        AttackType height;
        TargetType kinds;
        ObjectType kind;
        bool flying;
        bool attackable;
    };
    // A units gun takes infantry and panzers but not the plain UNIT kind. An ALL gun takes any
    // kind tried here, NONE included, and the value 7 behaves like ALL. The height filter is
    // separate: an ALL kind does not let a ground gun reach a flyer.
    const Case cases[] = {
        {"units gun, infantry", AttackType::ALL, TargetType::UNITS, ObjectType::INFANTRY, false, true},
        {"units gun, panzer", AttackType::ALL, TargetType::UNITS, ObjectType::PANZER, false, true},
        {"units gun, plain unit kind", AttackType::ALL, TargetType::UNITS, ObjectType::UNIT, false, false},
        {"buildings gun, infantry", AttackType::ALL, TargetType::BUILDINGS, ObjectType::INFANTRY, false, false},
        {"buildings gun, tower", AttackType::ALL, TargetType::BUILDINGS, ObjectType::TOWER, false, true},
        {"infantry gun, panzer", AttackType::ALL, TargetType::INFANTRY, ObjectType::PANZER, false, false},
        {"panzer gun, panzer", AttackType::ALL, TargetType::PANZER, ObjectType::PANZER, false, true},
        {"all, none kind", AttackType::ALL, TargetType::ALL, ObjectType::NONE, false, true},
        {"value above panzer counts as all", AttackType::ALL, static_cast<TargetType>(7), ObjectType::UNIT, false, true},
        {"ground gun, flyer", AttackType::GROUND, TargetType::ALL, ObjectType::UNIT, true, false},
        {"air gun, walker", AttackType::AIR, TargetType::ALL, ObjectType::UNIT, false, false},
        {"air gun, flyer", AttackType::AIR, TargetType::ALL, ObjectType::UNIT, true, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float y = 100.0f * static_cast<float>(++row);
        Unit u = MakeUnit("U", {3, y, 0}, 100, c.kind);
        // The flying state is set before the spawn, so the gun finds it in place when the unit
        // first enters the ring.
        u.base->SetHasFly(c.flying);
        Spawn(u);
        AttackStats stats = Gun(1, 50, 5);
        stats.MyAttackType = c.height;
        stats.TargetType = c.kinds;
        Tower t = MakeTower({0, y, 0}, stats);
        Spawn(t);
        Step(2);
        EXPECT_EQ(t.gun->IsInRange(u.target), c.attackable);
        // The lists exclude each other: a target that is in range for attack must not be counted
        // here as well, and an unfit one must not be lost.
        EXPECT_EQ(t.gun->TargetsInRangeThatCouldNotBeAttacked().size(), c.attackable ? 0u : 1u);
    }
}

// The unit stands still at 3 inside a range of 5, so the changes of list come from its state and
// not from the ring.
TEST_F(Weapons, StateChangesMoveTargetsBetweenTheLists) {
    Unit u = MakeUnit("U", {3, 0, 0});
    Spawn(u);
    Tower t = MakeTower({0, 0, 0}, Gun(1, 50, 5));
    Watch(t.gun);
    Spawn(t);
    Step(2);
    // No frame is stepped between these changes and their checks, so the gun has to move the
    // target inside the call itself.
    u.target->SetEnabledToAttack(false);
    EXPECT_FALSE(t.gun->IsInRange(u.target));
    u.target->SetEnabledToAttack(true);
    EXPECT_TRUE(t.gun->IsInRange(u.target));
    EXPECT_EQ(journal, (std::vector<std::string>{"in U", "out U", "in U"}));
    u.target->DieMotherFuckerDie();
    EXPECT_EQ(journal.back(), "out U") << "a target that dies leaves the range";
    EXPECT_TRUE(t.gun->TargetsInRange().empty());
}

// --- the AI around the gun, and the gun's death

TEST_F(Weapons, HitLandingInsideTheAttackOrderReentersTheAI) {
    // Bus, views, AI and gun orders go into one journal here, so the expected lists fix the order
    // between them and not just the order within one.
    WatchDeaths();
    Unit first = MakeUnit("First", {3, 0, 0}, 10);
    Unit second = MakeUnit("Second", {4, 0, 0}, 10);
    Spawn(first);
    Spawn(second);
    first.view->journal = second.view->journal = &journal;
    // 100 damage against 10 health makes a landed shot a kill.
    Tower t = MakeTower({0, 0, 0}, Gun(100, 50, 5));
    t.ai->journal = &journal;
    t.view->journal = &journal;
    Spawn(t);
    Step(2); // both enter: the AI attacks the first, the second waits in the list
    ASSERT_EQ(t.view->shots.size(), 1u);
    EXPECT_EQ(t.ai->current.get(), first.target);
    const double firstShot = t.view->shots[0].time;

    journal.clear();
    t.view->Land();
    // The death runs from the bus to the dying unit's view and then to the tower's AI, which drops
    // the target and picks the next one, all before Land returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"bus: die start First", "view: die start", "ai: out of range",
                                                 "ai: new target"}));
    EXPECT_EQ(t.ai->current.get(), second.target);

    // The next shot comes at the reload's end and lands inside the order: the kill switches the
    // AI before the order returns.
    journal.clear();
    // From here the view lands a shot inside the attack start, so the kill happens while the AI's
    // attack order is still on the stack.
    t.view->landAtOnce = true;
    while (t.view->shots.size() < 2 && engine::Time::timeAsDouble() < firstShot + 5) Step();
    ASSERT_EQ(t.view->shots.size(), 2u);
    // Ready in the first frame that reaches 100 / AttackSpeed = 2 game seconds after the shot.
    EXPECT_GE(t.view->shots[1].time - firstShot, 2.0);
    EXPECT_LT(t.view->shots[1].time - firstShot, 2.0 + kFrame);
    // The AI loses its target and finds no other before its own order returns. Code that follows
    // the attack call in an AI therefore cannot rely on the target from before the call.
    EXPECT_EQ(journal, (std::vector<std::string>{"ai: attack order", "view: attack start", "bus: die start Second",
                                                 "view: die start", "ai: out of range", "ai: no target",
                                                 "ai: attack returned"}));
    EXPECT_LE(second.target->HP(), 0);
    EXPECT_FALSE(second.target->EnabledToAttack());
}

// Death has to cut the gun off from its rings and end its reload, because a pooled unit returns
// with the same gun. The next spawn connects it again.
TEST_F(Weapons, GunOfADeadObjectHearsNothingUntilItsNextSpawn) {
    // A unit carrying a gun, and an enemy building beside it.
    const AttackStats stats = Gun(1, 50, 5);
    Unit u = MakeUnit("Gunner", {0, 0, 0}, 100, ObjectType::INFANTRY, &stats);
    Attacker* gun = u.gun;
    engine::GameObject* wall = Make("Wall");
    wall->layer = MyLayers::UNITS_LAYER;
    wall->transform().SetPosition({3, 0, 0});
    // The wall is put together from a bare target, so health, side and the attackable state are
    // set by hand here. Its side is the one opposed to the gunner's.
    auto* wallTarget = wall->AddComponent<BasicTarget>();
    wallTarget->Init(TargetStats(0, 100, ArmorType::NONE, 0.5f, 0), ObjectType::TOWER, "Wall");
    wallTarget->SetHP(100);
    wallTarget->SetSide(kTowerSide);
    wallTarget->SetEnabledToAttack(true);
    Watch(gun);
    Spawn(u);
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"in Wall"}));
    ASSERT_TRUE(gun->Attack(wallTarget)); // reloading at death

    u.target->DieMotherFuckerDie();
    // No frame has passed since the attack, so the 2 s reload cannot have run out by itself.
    EXPECT_TRUE(gun->ReadyToFire()) << "death ends the reload";
    EXPECT_FALSE(gun->Attack(wallTarget)) << "a dying object's gun starts no attack";
    // Takes the wall out of the range and back in, which would add two entries to the journal if
    // the rings were still heard.
    wall->transform().SetPosition({30, 0, 0});
    Step(2);
    wall->transform().SetPosition({3, 0, 0});
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"in Wall"})) << "the rings are not heard after death";
    EXPECT_TRUE(gun->TargetsInRange().empty());

    // The next life of the pooled object: its gun hears its rings again, from an empty list.
    u.target->SetHP(100);
    Spawn(u);
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"in Wall", "in Wall"}));
    // One entry and not two: the wall from the first life was dropped and listed afresh.
    EXPECT_EQ(gun->TargetsInRange().size(), 1u);
}

// A gun puts a death-start handler on a target it lists. If the gun is destroyed first, it has to
// take the handler back, or the target's death would call into a gun that is gone.
TEST_F(Weapons, ADestroyedGunLeavesNoHandlerOnTheTargetsItWatched) {
    engine::GameObject* go = Make("Walker");
    go->layer = MyLayers::UNITS_LAYER;
    go->transform().SetPosition({3, 0, 0});
    auto* target = go->AddComponent<CountingTarget>();
    target->Init(TargetStats(0, 100, ArmorType::NONE, 0.5f, 0), ObjectType::INFANTRY, "Walker");
    target->SetHP(100);
    target->SetSide(kUnitSide);
    target->SetEnabledToAttack(true);
    // Taken as the base count before the tower exists, so that handlers which the target holds for
    // itself do not matter to the check.
    const size_t own = target->DieStartHandlers();
    Tower t = MakeTower({0, 0, 0}, Gun(1, 50, 5));
    Spawn(t);
    Step(2);
    ASSERT_TRUE(t.gun->IsInRange(target));
    // The rise by exactly one shows that the gun registers a single handler, which makes the later
    // return to the base count meaningful.
    EXPECT_EQ(target->DieStartHandlers(), own + 1);

    engine::Destroy(t.go);
    Step(1);
    EXPECT_EQ(target->DieStartHandlers(), own) << "the gun's death-start handler outlived the gun";
    target->DieMotherFuckerDie(); // calls nothing of the gun
    EXPECT_LE(target->HP(), 0);
}

// Two equal towers run side by side. The living one proves that the time was long enough for more
// shots, so the silence of the dying one means something. The units' large health keeps them alive
// throughout.
TEST_F(Weapons, AutoAttackerFiresAtListedTargetsButNeverAfterItsObjectDies) {
    Unit u = MakeUnit("U", {3, 0, 0}, 1e6f);
    Unit v = MakeUnit("V", {3, 50, 0}, 1e6f);
    Spawn(u);
    Spawn(v);
    // The pairs are 50 apart with a range of 5, so neither gun can list the other's unit.
    Tower dying = MakeTower({0, 0, 0}, Gun(1, 100, 5), true);
    Tower living = MakeTower({0, 50, 0}, Gun(1, 100, 5), true);
    Spawn(dying);
    Spawn(living);
    // This kind of gun fires by itself; an attack ordered from outside is refused.
    EXPECT_FALSE(dying.gun->Attack(u.target)) << "nobody can make it fire";
    Step(3);
    ASSERT_EQ(dying.view->shots.size(), 1u);
    ASSERT_EQ(living.view->shots.size(), 1u);

    // Called in the middle of the reload, because its end is the moment when an automatic gun
    // would fire again.
    dying.base->DieStart(nullptr); // while reloading
    StepSeconds(3.5f);
    EXPECT_EQ(dying.view->shots.size(), 1u) << "no last shot of a dying object";
    // The first shot plus those at about 1, 2 and 3 s make four. The wait of 3.5 s stops halfway
    // to the next one, so a frame more or less does not change the count.
    EXPECT_EQ(living.view->shots.size(), 4u) << "one shot per 1 s reload";
}

} // namespace
