// The battle object: spawn and death with their bus announcements, the time to
// live, the side fan-out, the relays of its parts' events, the dormant game-end
// listeners, and the stat records.
#include <gtest/gtest.h>

#include <limits>

#include "battle/BattleTestKit.h"
#include "battle/IMovement.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"

using namespace game;
using namespace battle_test;

namespace {

// A movement part that only counts what it is told.
class TestMovement : public engine::Component, public IMovement {
public:
    // Counters for StopMovement, SetPath and Die_Uninit. The tests read them both ways: a raised
    // number proves a call arrived, an unchanged one proves that a listener was gone.
    int stops = 0;
    int paths = 0;
    int uninits = 0;
    ObjectType type = ObjectType::NONE;
    bool fly = false;

    ObjectType GetObjectType() const override { return type; }
    void SetObjectType(ObjectType t) override { type = t; }
    Path* GetPath() const override { return nullptr; }
    // Counts the call even for a null path, so the number tells how often a path was handed over,
    // not whether there was one.
    void SetPath(Path*) override { ++paths; }
    bool MoveToExit() const override { return false; }
    void SetMoveToExit(bool) override {}
    PointOfPath* GetLastVisitPoint() const override { return nullptr; }
    void SetLastVisitPoint(PointOfPath*) override {}
    // Fixed at true, so a moving base can only have got the answer from this part.
    bool IsMoving() const override { return true; }
    bool IsFollowPath() const override { return false; }
    float MoveSpeed() const override { return 0; }
    void SetMoveSpeed(float) override {}
    bool HasFly() const override { return fly; }
    void SetHasFly(bool value) override { fly = value; }
    void Die_Uninit() override { ++uninits; }
    void FollowPath(Path*) override {}
    void MoveToTarget(ITarget*) override {}
    void JumpTo(engine::Vector3, float, bool) override {}
    void Init(const MovementStats&) override {}
    void StopMovement() override { ++stops; }
    void ContinuePath() override {}
    void AddMoveStateChanged(MoveStateHandler h) override { moveState.Add(std::move(h)); }
    void RemoveMoveStateChanged(const MoveStateHandler& h) override { moveState.Remove(h); }
    // Deliberately not of length one and different from the (1, 1, 1) that a base without a
    // movement part reports, so the relayed value is easy to recognise.
    engine::Vector3 Direction() const override { return {0, 0, 2}; }
    void GoToSpawner() override {}
    void GoToCore() override {}

    // Public so that a test can raise the event itself, without real movement, and watch the base
    // pass it on.
    engine::Event<> moveState;
};

// Shared journal for the lifecycle tests. Bus listeners, the base's own events and, where a test
// hands over the pointer, the view and the AI write into the same list, so one comparison checks
// the order across all of them.
class Lifecycle : public BattleFixture {
protected:
    Lifecycle() {
        // The key pairs the fixture with the event name. The destructor can therefore name the
        // same listener again without keeping the lambda.
        for (const char* name : {GameEvents::ObjectSpawnStart, GameEvents::ObjectSpawnEnd, GameEvents::ObjectDieStart})
            Messenger<IBaseInfo*>::AddListener(name, {engine::DelegateKey{this, name}, [this, name](IBaseInfo* info) {
                                                          journal.push_back(std::string("bus: ") + name + " " +
                                                                            info->MyGameObject()->name);
                                                      }});
    }
    ~Lifecycle() override {
        // The messenger is reached through static calls and outlives the fixture, while the
        // lambdas hold its address. Without the removal, a spawn in the next test would write into
        // a destroyed journal. The key alone identifies the listener, so the callback can be null
        // here.
        for (const char* name : {GameEvents::ObjectSpawnStart, GameEvents::ObjectSpawnEnd, GameEvents::ObjectDieStart})
            Messenger<IBaseInfo*>::RemoveListener(name, {engine::DelegateKey{this, name}, nullptr});
    }

    // Subscribes the journal to four events of one base, with a different key text for each. Call
    // it once per object: the pooled-object test relies on a single subscription to prove that
    // nothing is relayed twice.
    void WatchBase(Base* b) {
        // The side is read when the event fires, not when the listener is added, so the entry
        // shows whether the side was already set at the spawn start.
        b->AddSpawnStartEvent({engine::DelegateKey{this, "spawn start"}, [this, b] {
                                   journal.push_back("base: spawn start, side " + std::to_string(b->Side()));
                               }});
        b->AddSpawnEndEvent({engine::DelegateKey{this, "spawn end"}, [this](IBaseControl*) {
                                 journal.push_back("base: spawn end");
                             }});
        b->AddDieStartEvent({engine::DelegateKey{this, "die start"}, [this](IBaseControl*) {
                                 journal.push_back("base: die start");
                             }});
        // The entry ends with the current game time, which depends on the frames run so far. Tests
        // therefore compare only its beginning.
        b->AddTakeDamageEvent({engine::DelegateKey{this, "damage"}, [this](int d, DamageType type) {
                                   journal.push_back("base: damage " + std::to_string(d) + " " +
                                                     std::string(engine::ToName(type)) + " at " +
                                                     std::to_string(engine::Time::timeAsDouble()));
                               }});
    }

    Journal journal;
};

// Follows one unit from the spawn call to its destruction. The journal is cleared between the
// phases, so each comparison covers only the entries of its own phase.
TEST_F(Lifecycle, SpawnAndDeathAreAnnouncedInOrder) {
    Unit u = MakeUnit("Unit", {1, 2, 3});
    auto* ai = u.go->AddComponent<TestAI>(); // added after creation: found by the spawn
    ai->journal = &journal;
    WatchBase(u.base);
    u.view->journal = &journal;
    Step();

    // The cast gives the null argument the type Path*, so that the call resolves to the form
    // taking a path.
    u.base->SpawnItselfStart(kUnitSide, {1, 2, 3}, static_cast<Path*>(nullptr));
    EXPECT_TRUE(journal.empty()) << "the routine's first step announces nothing";
    Step();
    EXPECT_EQ(journal, (Journal{"bus: Object_Spawn_Start Unit", "view: spawn start", "base: spawn start, side 2"}));
    EXPECT_EQ(u.target->Side(), kUnitSide) << "the side reaches the parts before the spawn start";
    EXPECT_EQ(ai->Side(), kUnitSide);
    EXPECT_EQ(u.target->MyUnitVisual(), u.view) << "the view handed itself over";
    EXPECT_EQ(u.target->AttackPoint(), u.view->transform());

    journal.clear();
    // The test view does not finish the spawn by itself here. Calling SpawnEnd on it drives the
    // base's spawn end, which is announced on the bus first and then to the base's own listeners.
    u.view->SpawnEnd();
    EXPECT_EQ(journal, (Journal{"bus: Object_Spawn_End Unit", "base: spawn end"}));
    EXPECT_TRUE(ai->on()) << "the AI is on from the spawn end";
    EXPECT_FLOAT_EQ(u.base->TimeCurrent(), 0);

    journal.clear();
    u.target->SetEnabledToAttack(true);
    u.target->TakeDamage(150, DamageType::FIX_DAMAGE);
    // An assertion that aborts, because the lines below index the journal up to entry 4 and would
    // read past its end if an entry were lacking.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0], "bus: Object_Die_Start Unit");
    EXPECT_EQ(journal[1], "view: die start");
    EXPECT_EQ(journal[2], "base: die start");
    EXPECT_EQ(journal[3], "ai: uninit") << "the parts go off after the death-start event";
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test
    // that ignores the time at the end of the entry.
    EXPECT_EQ(journal[4].rfind("base: damage 150 FIX_DAMAGE", 0), 0u) << "the damage report comes after the death start";
    EXPECT_EQ(ai->uninits, 1) << "every part is switched off";
    EXPECT_FALSE(ai->on());
    EXPECT_FALSE(u.target->EnabledToAttack());

    // The handle turns false once the object is destroyed. The raw pointer u.base gives no such
    // sign and must not be used after the following Step.
    engine::Ref<Base> handle(u.base);
    u.view->DieEnd();
    EXPECT_TRUE(handle) << "destroyed at the end of the frame";
    Step();
    EXPECT_FALSE(handle);
}

// Table test of the life clock. With a limit of 3 the ticks fall at 0, 1 and 2 seconds after the
// spawn end and the death at 3, so the last tick and the death are a second apart.
TEST_F(Lifecycle, TimeToLiveTicksEachStartedSecondAndEndsAtTheWholeSecond) {
    struct Case {
        float timeMax;
        float maxHp;
        int ticks;
        double deathAt; // seconds after the spawn end; negative: never
    };
    // A broken limit is rounded up to the whole second: 2.5 gives ticks at 0, 1 and 2 and death at
    // 3, and 0.5 gives one tick at 0 and death at 1. The second row changes only the health and
    // expects the same times. Zero and negative limits mean no clock at all.
    const Case cases[] = {{3, 100, 3, 3}, {3, 150, 3, 3}, {2.5f, 100, 3, 3}, {1, 40, 1, 1}, {0.5f, 10, 1, 1},
                          {0, 100, 0, -1}, {-1, 100, 0, -1}};
    // An eighth of a second is exact in binary, so eight frames add up to exactly one second and
    // the times below can be compared without a tolerance of their own.
    frame = 0.125f;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeMax);
        Unit u = MakeUnit("U" + std::to_string(++row), {0, 0, 0}, c.maxHp);
        // Replaces the base's record with one carrying this row's time limit. It has to happen
        // before the spawn, since the clock starts from the spawn end.
        u.base->Init(BaseStats(Race::NONE, c.timeMax, 0, false, 0), ObjectType::UNIT, "Unit");
        std::vector<double> ticks;
        double died = -1;
        u.base->AddTakeDamageEvent({engine::DelegateKey{this, "tick"}, [&ticks](int, DamageType type) {
                                        // The event reports other damage too, so only the TIME
                                        // kind is counted as a tick.
                                        if (type == DamageType::TIME) ticks.push_back(engine::Time::timeAsDouble());
                                    }});
        u.base->AddDieStartEvent({engine::DelegateKey{this, "died"}, [&died](IBaseControl*) {
                                      died = engine::Time::timeAsDouble();
                                  }});
        // Attackable already at the spawn end, so that the first tick counts.
        u.base->SpawnItselfStart(kUnitSide, {}, static_cast<Path*>(nullptr));
        Step(1, frame);
        u.target->SetEnabledToAttack(true);
        u.view->SpawnEnd();
        const double start = engine::Time::timeAsDouble();
        // Eight frames a second for six seconds, twice the latest expected death. A surplus tick,
        // or a death in a row that expects none, would still fall inside this window.
        for (int i = 0; i < 6 * 8; ++i) {
            Step(1, frame);
            // Health is checked only until the death start. Before it, even the last tick must
            // leave something, because the end comes from the clock and not from the damage.
            if (died < 0) {
                EXPECT_GT(u.target->HP(), 0) << "a tick never ends the object by itself";
            }
        }
        // Stops here on a wrong count, since comparing the individual times would then mean
        // little.
        ASSERT_EQ(static_cast<int>(ticks.size()), c.ticks);
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_DOUBLE_EQ(ticks[i] - start, static_cast<double>(i));
        // The variable starts at -1 and only the death listener changes it, so a negative value
        // means that no death was announced.
        if (c.deathAt < 0) {
            EXPECT_LT(died, 0);
        } else {
            EXPECT_DOUBLE_EQ(died - start, c.deathAt);
        }
    }
}

// The base must answer for parts that are absent. Without a target it reports infinite health but
// a maximum of 0, without guns a damage rate of 0, and without movement a direction of (1, 1, 1).
TEST_F(Lifecycle, ObjectWithoutTargetPartOrGunsLivesAndDies) {
    engine::GameObject* go = Make("Bare");
    auto* base = go->AddComponent<Base>();
    base->Init(BaseStats(Race::OWLS, 2, 0, false, 3), ObjectType::BARRACK, "Barrack");
    EXPECT_EQ(base->HP(), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(base->MaxHP(), 0);
    EXPECT_FLOAT_EQ(base->DPS(), 0);
    EXPECT_EQ(base->MoveDirection(), engine::Vector3::one());
    EXPECT_EQ(base->GlobalPosition(), go->transform().position());
    EXPECT_EQ(base->MyRace(), Race::OWLS);
    EXPECT_EQ(base->Level(), 3);
    EXPECT_EQ(base->ObjectId(), "Barrack");
    base->TakeDamage(10, DamageType::NORMAL); // nothing to forward to
    Step();
    base->SpawnItselfStart(kUnitSide, {}, static_cast<Path*>(nullptr));
    Step();
    // Drops the spawn-start entry from the bus. WatchBase is not called in this test, so only bus
    // entries can appear afterwards.
    journal.clear();
    base->SpawnEnd();
    // The limit is 2 seconds, and the extra tenth carries the clock past the frame in which the
    // death falls.
    StepSeconds(2.1f);
    EXPECT_EQ(journal, (Journal{"bus: Object_Spawn_End Bare", "bus: Object_Die_Start Bare"}))
        << "the time to live ends it through a death start without a target";
}

TEST_F(Lifecycle, SideReachesEveryPartAndRelaysCarryThePartsEvents) {
    const AttackStats stats = Gun(10, 50, 0);
    TestAI* ai = nullptr;
    TestMovement* movement = nullptr;
    // The callback adds the parts while the unit is being made, so the base can find them at
    // creation. MakeUnit receives INFANTRY but Base::Init receives UNIT, which lets the later
    // check show whose type the movement part learnt.
    Unit u = MakeUnit("Unit", {0, 0, 0}, 100, ObjectType::INFANTRY, &stats, [&](engine::GameObject& go) {
        // The limit of 0 switches the life clock off, so no time damage can disturb the health
        // sums, and the true is the flying flag checked at the end.
        go.GetComponent<Base>()->Init(BaseStats(Race::NONE, 0, 0, true, 1), ObjectType::UNIT, "Unit");
        ai = go.AddComponent<TestAI>();
        movement = go.AddComponent<TestMovement>();
    });
    Unit enemy = MakeUnit("Enemy", {0, 0, 0});
    Spawn(enemy, kTowerSide);
    Spawn(u);
    EXPECT_EQ(u.gun->Side(), kUnitSide);
    EXPECT_EQ(ai->Side(), kUnitSide);
    EXPECT_EQ(u.target->Side(), kUnitSide);
    EXPECT_EQ(u.base->MoveDirection(), engine::Vector3(0, 0, 2));
    EXPECT_TRUE(u.base->IsMoving());
    EXPECT_EQ(u.base->MyAttackers().size(), 1u);
    EXPECT_EQ(u.base->MyAttackers()[0], u.gun);
    EXPECT_EQ(u.base->MyAI(), ai);

    // A separate list for what the base passes on, since the fixture's journal also collects the
    // bus entries of both spawns.
    Journal relayed;
    // Nothing is evaded in this test. The listener is there so that a stray evasion would show up
    // as an extra entry.
    u.base->AddIJustHaveEvaded({engine::DelegateKey{this, "evaded"}, [&relayed](std::string text) {
                                    relayed.push_back("evaded: " + text);
                                }});
    u.base->AddIJustHaveMadenCrit({engine::DelegateKey{this, "crit"}, [&relayed](int v) {
                                       relayed.push_back("crit: " + std::to_string(v));
                                   }});
    u.base->AddMoveStateChanged({engine::DelegateKey{this, "move"}, [&relayed] { relayed.push_back("move state"); }});
    u.base->AddAiStateChanged({engine::DelegateKey{this, "ai"}, [&relayed](AIStatesEnum a, AIStatesEnum b) {
                                   relayed.push_back(std::string("ai: ") + std::string(engine::ToName(a)) + " -> " +
                                                     std::string(engine::ToName(b)));
                               }});
    u.base->AddBaseAttackStartEvent({engine::DelegateKey{this, "attack"},
                                     [&relayed](IAttacker*, engine::Vector3, ITarget* t, const HitCallback&) {
                                         relayed.push_back("attack at " + t->ObjectId());
                                     }});

    // A chance of 1 makes the critical hit certain. Damage 10 times 3 gives the relayed 30, and
    // the enemy falls from 100 to 70.
    u.gun->SetCritChance(1);
    u.gun->SetCritMultiplier(3);
    ASSERT_TRUE(u.gun->Attack(enemy.target));
    // The shot is landed by hand through the view, and the health check below depends on it.
    u.view->Land();
    movement->moveState.Raise();
    u.base->SetWaitForAnimationEnd(true);
    EXPECT_TRUE(u.base->WaitForAnimationEnd());
    // Disabling the base deactivates its game object and also turns the AI off, which produces the
    // last relayed entry.
    u.base->SetEnabled(false);
    EXPECT_FALSE(u.go->activeSelf());
    EXPECT_EQ(relayed, (Journal{"attack at Enemy", "crit: 30", "move state", "ai: PathMoveState -> TurnedOffState"}));
    EXPECT_FLOAT_EQ(enemy.target->HP(), 70);
    EXPECT_EQ(movement->paths, 1) << "the spawn hands the path to the movement part";
    EXPECT_EQ(movement->type, ObjectType::UNIT) << "the movement learnt the object type at creation";
    EXPECT_TRUE(movement->fly) << "and the flying flag at the first frame";
    EXPECT_TRUE(u.target->HasFly());
}

TEST_F(Lifecycle, EvadedHitIsRelayedAsText) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    Journal relayed;
    u.base->AddIJustHaveEvaded({engine::DelegateKey{this, "evaded"}, [&relayed](std::string text) {
                                    relayed.push_back(text);
                                }});
    Spawn(u);
    // Replaces the target's record after the spawn. The last value, 100, makes the evasion
    // certain, so the single hit needs no luck to be evaded.
    u.target->Init(TargetStats(0, 100, ArmorType::NORMAL, 0.5f, 100), ObjectType::INFANTRY, "Unit");
    u.target->TakeDamage(10, DamageType::NORMAL);
    EXPECT_EQ(relayed, (Journal{"evaded"}));
}

// Kills a unit and spawns the same object again. If the second spawn subscribed the base to its
// parts once more, the one hit of 5 would be written twice.
TEST_F(Lifecycle, SecondLifeOfAPooledObjectDoesNotSubscribeAgain) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    WatchBase(u.base);
    Spawn(u);
    u.target->TakeDamage(200, DamageType::FIX_DAMAGE);
    // Health is restored by hand between the lives. DieEnd is not called on the view, so the
    // object is not destroyed and can spawn again.
    u.target->SetHP(100);
    Spawn(u);
    journal.clear();
    u.target->TakeDamage(5, DamageType::FIX_DAMAGE);
    ASSERT_EQ(journal.size(), 1u) << "each event is relayed once";
    EXPECT_EQ(journal[0].rfind("base: damage 5", 0), 0u);
}

// Each broadcast carries a result and the side it belongs to. Another side's defeat only stops the
// movement and keeps the listener, the own side's victory stops it and removes the listener, and
// the own side's defeat kills the object.
TEST_F(Lifecycle, GameResultStopsMovementOrEndsTheObjectOfTheLosingSide) {
    Unit u = MakeUnit("Unit", {0, 0, 0});
    auto* movement = u.go->AddComponent<TestMovement>();
    auto* ai = u.go->AddComponent<TestAI>();
    Spawn(u);
    ASSERT_TRUE(ai->on());

    // The mode allows a broadcast that nobody hears, which the later ones need once the object has
    // stopped listening.
    Messenger<GameResultEnum, int>::Broadcast(GameEvents::GameResult, GameResultEnum::DEFEAT, kTowerSide,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(movement->stops, 1) << "another side's defeat stops the movement";
    Messenger<GameResultEnum, int>::Broadcast(GameEvents::GameResult, GameResultEnum::VICTORY, kUnitSide,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(movement->stops, 2) << "this side's other result stops it too, and ends the listening";
    // This defeat would kill a listening object. Unchanged counters show that the victory before
    // it had already ended the listening.
    Messenger<GameResultEnum, int>::Broadcast(GameEvents::GameResult, GameResultEnum::DEFEAT, kUnitSide,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(movement->stops, 2);
    EXPECT_EQ(movement->uninits, 0);

    // The game-end listener is separate from the result listener: it still answers although the
    // result listening is over.
    Messenger<int>::Broadcast(GameEvents::GameEnd, kUnitSide, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_FALSE(ai->on()) << "the game end switches the AI off";
    // Turned on again by hand, so that a second game end would be visible if the listener were
    // still there.
    ai->SetTurnedOn(true);
    Messenger<int>::Broadcast(GameEvents::GameEnd, kUnitSide, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(ai->on()) << "once";

    // A fresh spawn listens again; this side's defeat ends the object.
    Unit w = MakeUnit("Other", {0, 0, 0});
    auto* wMovement = w.go->AddComponent<TestMovement>();
    Spawn(w);
    journal.clear();
    // The first unit is still on the same side but no longer listens, so only the new one dies and
    // the journal holds a single entry.
    Messenger<GameResultEnum, int>::Broadcast(GameEvents::GameResult, GameResultEnum::DEFEAT, kUnitSide,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(journal, (Journal{"bus: Object_Die_Start Other"}));
    EXPECT_EQ(wMovement->uninits, 1);
    // For a living listener this broadcast would raise the stop count, as in the first step of
    // this test.
    Messenger<GameResultEnum, int>::Broadcast(GameEvents::GameResult, GameResultEnum::DEFEAT, kTowerSide,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(wMovement->stops, 0) << "a dead object no longer listens";
}

// The test never calls a spawn method or passes a side: the first frame alone must start the spawn
// and give the gun the tower side.
TEST_F(Lifecycle, StaticBaseSpawnsInPlaceAtItsFirstFrame) {
    Tower t = MakeTower({5, 0, 0}, Gun(1, 50, 3));
    // A scale other than one, so that the check after the frame proves the spawn resets it.
    t.go->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(t.view->spawnStarts, 0);
    Step();
    EXPECT_EQ(t.view->spawnStarts, 1);
    EXPECT_EQ(t.go->transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(t.gun->Side(), kTowerSide);
    EXPECT_FALSE(t.gun->MaxRangeRelay()->gameObject()->activeSelf()) << "rings stay off until the spawn end";
    t.view->SpawnEnd();
    EXPECT_TRUE(t.gun->MaxRangeRelay()->gameObject()->activeSelf());
}

// Changes a clone and then reads the source, first for plain numbers and then for the effect list,
// where a shared container would give itself away.
TEST_F(Lifecycle, StatRecordsCloneIntoSeparateRecords) {
    // The maximum range comes before the minimum, here 8 and then 2. The delay is not an argument:
    // an attack speed of 50 is expected to yield 2.
    AttackStats a(10, 50, AttackType::AIR, DamageType::LASER, 8, 2, 3, 1, 2.5f, {"burn"}, TargetType::UNITS);
    EXPECT_FLOAT_EQ(a.AttackDelay(), 2);
    EXPECT_FLOAT_EQ(a.MinRange, 2);
    EXPECT_FLOAT_EQ(a.Range, 8);
    AttackStats copy = a.Clone();
    copy.Damage = 99;
    copy.Effects.push_back("slow");
    EXPECT_FLOAT_EQ(a.Damage, 10);
    EXPECT_EQ(a.Effects, (std::vector<std::string>{"burn"}));

    TargetStats t(5, 100, ArmorType::LASER_RESIST, 120, 7);
    TargetStats tc = t.Clone();
    tc.HP = 1;
    EXPECT_FLOAT_EQ(t.HP, 100);
    EXPECT_FLOAT_EQ(tc.Size, 120);
    BaseStats b(Race::CATS, 3, 12, true, 2);
    EXPECT_EQ(b.Clone().MyRace, Race::CATS);
    EXPECT_EQ(SpawnerStats(UnitSpawnStyle::FIVE, 2, 10).Clone().MaxSpawnUnits, 10);
    EXPECT_EQ(MovementStats(3, 0.5f, 7).Clone().Priority, 7);
    EXPECT_FLOAT_EQ(UnitVisualStats().WalckSpeed, 1);

    // A gun initialised from its record.
    engine::GameObject* go = Make("Gun");
    // The gun sits on an object without a base, so the values read below can only come from Init.
    // They also show that the record kept its own numbers after its clone was changed.
    auto* gun = go->AddComponent<Attacker>();
    gun->Init(a);
    EXPECT_FLOAT_EQ(gun->Damage(), 10);
    EXPECT_FLOAT_EQ(gun->AttackSpeed(), 50);
    EXPECT_EQ(gun->MyAttackType(), AttackType::AIR);
    EXPECT_EQ(gun->MyDamageType(), DamageType::LASER);
    EXPECT_FLOAT_EQ(gun->MaxRange(), 8);
    EXPECT_FLOAT_EQ(gun->MinRange(), 2);
    EXPECT_FLOAT_EQ(gun->AOERange(), 3);
    EXPECT_FLOAT_EQ(gun->CritChance(), 1);
    EXPECT_FLOAT_EQ(gun->CritMultiplier(), 2.5f);
    EXPECT_EQ(gun->effects(), (std::vector<std::string>{"burn"}));
    EXPECT_EQ(gun->MyTargetType(), TargetType::UNITS);
}

} // namespace
