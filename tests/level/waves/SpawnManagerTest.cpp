// The campaign wave driver on the waves test level: what it publishes when it is
// created, one wave as the bus sees it with its timings, clears in time and late,
// early sends, the last wave, hard missions, waves that wait for the player, and
// the data errors that stop the waves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Movement.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/loop/Time.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "level/SpawnManager.h"
#include "level/UnitPoolSpawner.h"
#include "menus/MissionItem.h"
#include "menus/MissionManager.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "visuals/WorldLabels.h"

using namespace game;

namespace {

// Runs the wave driver on a loaded level and checks what it broadcasts, in which order and at
// which game second. The handlers turn each event into text such as "spawn(60)" and store it with
// the time since the start. A test usually replaces WaveList, calls GameStart, which sets the zero
// of the clock, and then moves on with Until, sending player or clear events in between. Tests
// that go through several cases call TearDown and SetUp themselves, so each case gets a new scene
// and empty records.
constexpr float kTolerance = 2.5f / 60.0f;

// One bus event as the driver's listeners hear it.
struct Heard {
    std::string what; // "name(args)"
    float at;         // game seconds since "game_start"
};

class SpawnManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelWaves"));
        waves = engine::GameObject::Find("Waves")->GetComponent<SpawnManager>();
        ASSERT_NE(waves, nullptr);
        // The table tests call SetUp again on the same fixture, so the records of the last case go
        // first. The unit pointers belong to the scene that was just replaced.
        heard.clear();
        units.clear();
        Listen();
    }
    void TearDown() override { Unlisten(); }

    void Listen() {
        Messenger<int>::AddListener(GameEvents::NumberOfWaves, numberHandler);
        Messenger<bool, int>::AddListener(GameEvents::ForceWaveAvalebleStateChange, availableHandler);
        Messenger<int, bool>::AddListener(GameEvents::WaveStart, startHandler);
        Messenger<int, bool>::AddListener(GameEvents::WaveComplete, completeHandler);
        Messenger<IBaseInfo*>::AddListener(GameEvents::ObjectSpawnStart, spawnHandler);
        // Without this handler nobody hears the wave's total, which the driver treats as an error;
        // the data error test uses that.
        if (waveBar) Messenger<float>::AddListener(GameEvents::AddNewWave, totalHandler);
    }
    void Unlisten() {
        Messenger<int>::RemoveListener(GameEvents::NumberOfWaves, numberHandler);
        Messenger<bool, int>::RemoveListener(GameEvents::ForceWaveAvalebleStateChange, availableHandler);
        Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, startHandler);
        Messenger<int, bool>::RemoveListener(GameEvents::WaveComplete, completeHandler);
        Messenger<IBaseInfo*>::RemoveListener(GameEvents::ObjectSpawnStart, spawnHandler);
        // Removed even when waveBar kept it from being added, so the bus has to accept the removal
        // of an unknown handler.
        Messenger<float>::RemoveListener(GameEvents::AddNewWave, totalHandler);
    }

    void Note(std::string what) { heard.push_back({std::move(what), engine::Time::time() - t0}); }
    static std::string B(bool v) { return v ? "true" : "false"; }

    void GameStart() {
        // Taken before the broadcast, so whatever the driver sends from inside it is noted at 0.
        t0 = engine::Time::time();
        Messenger<>::Broadcast(GameEvents::GAME_STAR, MessengerMode::DONT_REQUIRE_LISTENER);
    }
    void Send(const char* event) { Messenger<>::Broadcast(event, MessengerMode::DONT_REQUIRE_LISTENER); }
    void Until(float secondsSinceStart) {
        // The target is counted from GameStart, not from the last call, so frame rounding doesn't
        // add up over a test. A time already passed steps nothing.
        const float left = secondsSinceStart - (engine::Time::time() - t0);
        if (left > 0) StepSeconds(left);
    }

    // Everything heard, in order, without times.
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    // The times of the entries that start with `prefix`.
    std::vector<float> Times(const std::string& prefix) const {
        std::vector<float> out;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test. Prefixes like "new_wave_start(1" are clear enough because no list here
        // reaches wave 10.
        for (const Heard& h : heard)
            if (h.what.rfind(prefix, 0) == 0) out.push_back(h.at);
        return out;
    }
    size_t Count(const std::string& prefix) const { return Times(prefix).size(); }
    void ExpectTimes(const std::string& prefix, const std::vector<float>& expected) const {
        const std::vector<float> got = Times(prefix);
        // Leaves the helper when the counts differ, so the loop can't index past the shorter list.
        // Each time may then be off by two and a half frames of 1/60 s, about 0.042 s.
        ASSERT_EQ(got.size(), expected.size()) << prefix;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], kTolerance) << prefix << " #" << i;
    }

    // Waves of `n` Grunts with the given timings.
    static SpawnManager::SpawnWaveItem Grunts(int n, float before, float between, float kill) {
        SpawnManager::SpawnWaveItem w;
        w.TimeBeforeTheWave = before;
        w.TimeBetweenSpawnUnit = between;
        w.TimeToKillWave = kill;
        w.SpawnItems = {engine::Content::Current().LoadAsset<UnitStats>("Grunt")};
        // Counts pair with SpawnItems by index, so a test that adds a kind has to add its count as
        // well.
        w.SpawnCount = {n};
        return w;
    }

    SpawnManager* waves = nullptr;
    // Read by Listen, so it has to be set before SetUp runs.
    bool waveBar = true;
    float t0 = 0;
    std::vector<Heard> heard;
    // Filled in spawn order by spawnHandler and not owned; the pointers are good only while the
    // current scene is loaded.
    std::vector<UnitBase*> units;

    Messenger<int>::Handler numberHandler{engine::DelegateKey{this, "number"},
                                          [this](int n) { Note("number_of_waves(" + std::to_string(n) + ")"); }};
    Messenger<bool, int>::Handler availableHandler{
        engine::DelegateKey{this, "available"},
        [this](bool on, int i) { Note("force_avaleble_change(" + B(on) + "," + std::to_string(i) + ")"); }};
    Messenger<int, bool>::Handler startHandler{
        engine::DelegateKey{this, "start"},
        [this](int n, bool last) { Note("new_wave_start(" + std::to_string(n) + "," + B(last) + ")"); }};
    Messenger<int, bool>::Handler completeHandler{
        engine::DelegateKey{this, "complete"},
        [this](int n, bool last) { Note("new_wave_complite(" + std::to_string(n) + "," + B(last) + ")"); }};
    Messenger<float>::Handler totalHandler{engine::DelegateKey{this, "total"},
                                           [this](float hp) { Note("AddNewWave(" + std::to_string(int(hp)) + ")"); }};
    // Other objects announced on this event are passed over. Health serves as the unit's name in
    // the record: 60 is a Grunt, 40 a Runner, 150 a Brood and 250 a Brute. It is read during the
    // event, so a hard mission's factor must be applied by then.
    Messenger<IBaseInfo*>::Handler spawnHandler{engine::DelegateKey{this, "spawn"}, [this](IBaseInfo* o) {
                                                    auto* u = dynamic_cast<UnitBase*>(o);
                                                    if (!u) return;
                                                    units.push_back(u);
                                                    Note("spawn(" + std::to_string(int(u->myTarget()->MaxHP())) + ")");
                                                }};
};

TEST_F(SpawnManagerTest, CreationPublishesTheScenePointsAndDestructionStopsListening) {
    EXPECT_EQ(Movement::ExitPosotion.get(), &engine::GameObject::Find("PointOfPath_upSpawn")->transform());
    EXPECT_EQ(Movement::CorePosition.get(), &engine::GameObject::Find("PointOfPath_down")->transform());
    EXPECT_EQ(MaintainRotation::cameraObj.get(), &engine::GameObject::Find("Camera")->transform());
    // The pool floats above the ground; the units start their route on the mesh below it.
    EXPECT_NEAR(Movement::SpawnPoint.x, -10, 0.3f);
    EXPECT_NEAR(Movement::SpawnPoint.y, 0, 0.3f);
    EXPECT_NEAR(Movement::SpawnPoint.z, -2, 0.3f);
    EXPECT_EQ(waves->waveIndex, 0);
    EXPECT_TRUE(waves->Enable());

    // Zero handlers afterwards also means that the driver was the only listener of these three
    // events in the scene.
    engine::DestroyImmediate(waves->gameObject());
    for (const char* event : {GameEvents::GAME_STAR, GameEvents::NextWaveSendByUser, GameEvents::WAVE_CLEAR})
        EXPECT_EQ(MessengerInternal::HandlerCount(event), 0u) << event;
    GameStart();
    // Longer than the 5 s wait before the scene's first wave, so a driver still at work would have
    // been heard.
    StepSeconds(6);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SpawnManagerTest, AWaveAsTheBusSeesItWithTheDefaultTimings) {
    engine::GameObject* bar = waves->progressBar.get();
    ASSERT_NE(bar, nullptr);
    GameStart();
    Step(1);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FLOAT_EQ(waves->proggressSprite->GetFillAmount(), 1);
    Until(4.9f);
    EXPECT_EQ(Count("new_wave_start"), 0u);
    Until(6);
    EXPECT_FALSE(bar->activeSelf());
    Until(16.5f);
    // The kill time has run out at 16, so the bar is back for the second wave's wait.
    EXPECT_TRUE(bar->activeSelf()); // the next wave waits

    // Grunt (3), Runner (1) and Brood (2): 3 × 60 + 40 + 2 × 150.
    const std::vector<std::string> expected = {
        "number_of_waves(3)",          "force_avaleble_change(true,0)", "force_avaleble_change(false,0)",
        "new_wave_start(1,false)",     "AddNewWave(520)",               "spawn(60)",
        "spawn(60)",                   "spawn(150)",                    "spawn(60)",
        "spawn(40)",                   "spawn(150)",                    "new_wave_complite(1,false)",
        "force_avaleble_change(true,1)"};
    // The six spawns follow ComposeWave's order for the counts 3, 1 and 2, which is AACABC: 60,
    // 60, 150, 60, 40, 150.
    EXPECT_EQ(What(), expected);
    ExpectTimes("new_wave_start", {5});
    // After a wait of 5 s the units come 1 s apart. The pause also follows the last one, so the
    // wave sent from 5 to 10 is complete at 11, and 5 s of kill time then lead to 16.
    ExpectTimes("spawn", {5, 6, 7, 8, 9, 10});
    ExpectTimes("new_wave_complite", {11});
    ExpectTimes("force_avaleble_change(true,1)", {16});
    EXPECT_EQ(waves->waveIndex, 1);
    EXPECT_TRUE(waves->Enable());

    // The pool's units, at the pool, under the units' map, walking the scene's path.
    for (UnitBase* u : units) {
        EXPECT_EQ(u->transform()->parent(), &engine::GameObject::Find("UnitsMap")->transform());
        EXPECT_EQ(u->GetComponent<Movement>()->GetPath(), engine::GameObject::Find("Path")->GetComponent<Path>());
    }
    // The second wave waits 2 s and sends ShieldedGrunt, Brute, ShieldedGrunt, Brute every 0.5 s.
    Until(21);
    // The second wait counts from 16, which gives 18. The four units leave at 18, 18.5, 19 and
    // 19.5, and one more half second makes the wave complete at 20. A ShieldedGrunt has 60 health,
    // so "spawn(250)" picks out the Brutes.
    ExpectTimes("new_wave_start(2,false)", {18});
    ExpectTimes("spawn(250)", {18.5f, 19.5f});
    ExpectTimes("new_wave_complite(2,false)", {20});
}

TEST_F(SpawnManagerTest, AClearInTimeMovesOnOnceAndALateClearIsIgnored) {
    waves->WaveList = {Grunts(2, 1, 1, 5), Grunts(1, 3, 1, 5), Grunts(1, 1, 1, 5)};
    GameStart();
    Until(3.5f); // wave 1 sent at 1 and 2, complete at 3
    Send(GameEvents::WAVE_CLEAR);
    // Read right after the broadcast, with no frame between: the clear moves the index and opens
    // the button at once.
    EXPECT_EQ(waves->waveIndex, 1);
    EXPECT_TRUE(waves->Enable());
    EXPECT_EQ(What().back(), "force_avaleble_change(true,1)");
    Send(GameEvents::WAVE_CLEAR); // a second clear changes nothing
    EXPECT_EQ(waves->waveIndex, 1);
    Until(8.5f); // the kill time ends at 8: no second advance
    EXPECT_EQ(waves->waveIndex, 1);

    // Wave 2 is not cleared in time: the driver moves on by itself at 11 + 1 + 5.
    Until(17.5f);
    // The clear at 3.5 doesn't shorten the kill time. It still ends at 8, and the 3 s wait
    // follows, so only a send by the player brings the wave sooner.
    ExpectTimes("new_wave_start(2,false)", {11});
    EXPECT_EQ(waves->waveIndex, 2);
    ExpectTimes("force_avaleble_change(true,2)", {17});
    Send(GameEvents::WAVE_CLEAR); // too late, during the next wave's wait
    EXPECT_EQ(waves->waveIndex, 2);
    EXPECT_EQ(Count("force_avaleble_change(true,3)"), 0u);
}

TEST_F(SpawnManagerTest, AWaveClearedWhileItIsStillSpawningKeepsItsOwnNumber) {
    // Two waves: the clear of the first moves the index to the last wave while the first still spawns.
    waves->WaveList = {Grunts(4, 1, 1, 5), Grunts(1, 1, 1, 5)};
    GameStart();
    Until(2.5f); // two units out
    Send(GameEvents::WAVE_CLEAR);
    // The index now names the last wave while units of the first are still to come at 3 and 4.
    EXPECT_EQ(waves->waveIndex, 1);
    EXPECT_TRUE(waves->Enable());
    Until(5.5f);
    EXPECT_EQ(Count("spawn"), 4u); // the rest still comes
    // Number and last flag are those of the wave being sent. Taken from the index they would read
    // (2,true).
    ExpectTimes("new_wave_complite(1,false)", {5});
    EXPECT_EQ(Count("new_wave_complite(2"), 0u);
    Until(11);
    // The kill time ended at 10 without a second advance, since the clear had already made it; one
    // more second of wait gives the start at 11.
    EXPECT_EQ(waves->waveIndex, 1);
    ExpectTimes("new_wave_start(2,true)", {11});
}

TEST_F(SpawnManagerTest, EarlySends) {
    // The cases differ in whether the send is accepted. It counts during a wait, after a clear,
    // and while a wave runs if waves repeat; it is ignored while a wave that doesn't repeat runs
    // and while the game is paused. An ignored send leaves the plain schedule, 9 + 4 = 13.
    struct Case {
        const char* name;
        bool repeatWave;
        float sendAt;
        float paused; // time scale while sending
        float startsAt2; // when "new_wave_start(2" comes
        size_t starts1;  // how many "new_wave_start(1"
    };
    // Wave 1: 2 s wait, units at 2 and 3, complete at 4, kill time to 9. Wave 2: 4 s wait.
    const std::vector<Case> cases = {
        {"during the first wait", false, 1, 1, 12, 1},
        {"while the wave runs", false, 3.5f, 1, 13, 1},
        {"after the clear", false, 5, 1, 5, 1},
        {"while paused", false, 1, 0, 13, 1},
        {"while the wave runs, repeating", true, 3.5f, 1, 14.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old handlers have to come off before SetUp adds them again, or they would be
        // registered twice.
        TearDown();
        SetUp();
        waves->WaveList = {Grunts(2, 2, 1, 5), Grunts(1, 4, 1, 5)};
        waves->repeatWave = c.repeatWave;
        GameStart();
        if (std::string(c.name) == "after the clear") {
            // The wave is complete at 4 and cleared at 4.5, so the send at 5 finds wave 2 waiting
            // and skips its 4 s wait.
            Until(4.5f);
            Send(GameEvents::WAVE_CLEAR);
        }
        if (std::string(c.name) == "while paused") {
            // The real-time pause: the game stands still for the send.
            Until(c.sendAt);
            engine::Time::SetTimeScale(0);
            Send(GameEvents::NextWaveSendByUser);
            // Step counts frames, so it gets on while game time stands still. The scale has to be
            // back at 1 before Until, which measures game time.
            Step(30);
            engine::Time::SetTimeScale(1);
        } else {
            Until(c.sendAt);
            Send(GameEvents::NextWaveSendByUser);
        }
        Until(30);
        const std::vector<float> starts2 = Times("new_wave_start(2");
        ASSERT_EQ(starts2.size(), 1u);
        // A send at 1 moves wave 1 forward by a second: units at 1 and 2, complete at 3, kill time
        // to 8, plus 4 gives 12. With repeating, the send at 3.5 starts wave 1 anew: units at 3.5
        // and 4.5, complete at 5.5, kill time to 10.5, plus 4 gives 14.5.
        EXPECT_NEAR(starts2[0], c.startsAt2, kTolerance);
        EXPECT_EQ(Count("new_wave_start(1"), c.starts1);
        // Neither an accepted nor an ignored send may leave the flag set, or a later wait would be
        // cut short.
        EXPECT_FALSE(waves->FastStartWave);
    }
}

TEST_F(SpawnManagerTest, AfterTheLastWaveTheButtonStaysOffUnlessWavesRepeat) {
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeating" : "not repeating");
        TearDown();
        SetUp();
        waves->WaveList = {Grunts(1, 1, 1, 2)};
        waves->repeatWave = repeat;
        GameStart();
        // The unit leaves at 1, the wave is complete at 2 and its kill time ends at 4, so the
        // final button state has been sent by now.
        Until(6);
        EXPECT_EQ(What().back(), "force_avaleble_change(" + B(repeat) + ",1)");
        ExpectTimes("new_wave_complite(1,true)", {2});
        EXPECT_EQ(waves->Enable(), repeat);
        Until(20);
        // Repeating only keeps the button open. No wave starts by itself after the last one, and
        // the routine has ended in both cases.
        EXPECT_EQ(Count("new_wave_start"), 1u);
        EXPECT_EQ(waves->RunningRoutineCount(), 0u);
    }
}

TEST_F(SpawnManagerTest, TheLastWaveClearedInTimeLeavesTheButtonOff) {
    waves->WaveList = {Grunts(2, 1, 1, 5), Grunts(1, 1, 1, 5)};
    GameStart();
    Until(3.5f); // wave 1 complete at 3
    Send(GameEvents::WAVE_CLEAR);
    // The same clear that opens the button here must leave it off after wave 2, because then no
    // wave follows.
    ASSERT_TRUE(waves->Enable());
    Until(10.5f); // the kill time ends at 8: wave 2 sent at 9, complete at 10
    ExpectTimes("new_wave_complite(2,true)", {10});
    Send(GameEvents::WAVE_CLEAR);
    // One past the end of the two-wave list, so code that reads WaveList by this index has to
    // check it first.
    EXPECT_EQ(waves->waveIndex, 2);
    EXPECT_FALSE(waves->Enable()) << "no wave is left to send";
    // An early send now starts nothing and the kill time still ends with the button off.
    Send(GameEvents::NextWaveSendByUser);
    EXPECT_FALSE(waves->FastStartWave);
    // Well past the end of the second kill time at 15, the last moment at which the button could
    // be opened again.
    Until(25);
    EXPECT_EQ(Count("new_wave_start"), 2u);
    // Only the flag is compared; the number after it is left open.
    EXPECT_EQ(What().back().rfind("force_avaleble_change(false,", 0), 0u) << What().back();
    EXPECT_FALSE(waves->Enable());
}

TEST_F(SpawnManagerTest, HardMissionsMultiplyHealthAndShieldByTheMissionsFactor) {
    struct Case {
        MissionType mode;
        float factor;
    };
    for (const Case& c : {Case{MissionType::NORMAL, 1}, Case{MissionType::HARD, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TearDown();
        SetUp();
        auto* missions = Make("MissionManager")->AddComponent<MissionManager>();
        // Linked by hand and set up before GameStart, so the mission is in place when the wave is
        // built. It is unlinked at the end of the case so that later tests run without a mission.
        MissionManager::Link = missions;
        missions->MissionT = c.mode;
        missions->selectMission = std::make_shared<MissionItem>();
        missions->selectMission->Level = 2; // its asset's DifficultyFactor is 2
        SpawnManager::SpawnWaveItem w = Grunts(1, 1, 1, 5);
        w.SpawnItems = {engine::Content::Current().LoadAsset<UnitStats>("ShieldedGrunt"),
                        engine::Content::Current().LoadAsset<UnitStats>("Brute")};
        w.SpawnCount = {1, 1};
        waves->WaveList = {w};
        GameStart();
        Until(3);
        ASSERT_EQ(units.size(), 2u);
        // The total is 60 + 250 = 310, or 620 with factor 2. The shield of 40 isn't part of it,
        // though the factor applies to the shield too.
        EXPECT_EQ(Count("AddNewWave(" + std::to_string(int(310 * c.factor)) + ")"), 1u);
        auto* grunt = units[0]->GetComponent<UnitTarget>();
        EXPECT_FLOAT_EQ(grunt->MaxHP(), 60 * c.factor);
        // Current health is checked next to the maximum, since a unit has to enter at full health
        // after the factor is applied.
        EXPECT_FLOAT_EQ(grunt->HP(), 60 * c.factor);
        EXPECT_FLOAT_EQ(grunt->Shield(), 40 * c.factor);
        EXPECT_FLOAT_EQ(units[1]->GetComponent<UnitTarget>()->MaxHP(), 250 * c.factor);
        MissionManager::Link = nullptr;
    }
}

TEST_F(SpawnManagerTest, AWaveThatWaitsForThePlayerOffersTheButtonAndStartsOnTheSend) {
    SpawnManager::SpawnWaveItem held = Grunts(1, 5, 1, 5);
    held.WaitClick = true;
    waves->WaveList = {Grunts(1, 1, 1, 1), held};
    GameStart();
    Until(3.5f); // wave 1 sent at 1, complete at 2, moves on at 3
    EXPECT_EQ(waves->waveIndex, 1);
    // The wave's own wait of 5 s would have ended at 8, so the long silence shows that the time
    // alone doesn't start it.
    Until(40);
    EXPECT_EQ(Count("new_wave_start(2"), 0u);
    EXPECT_TRUE(waves->Enable());
    EXPECT_TRUE(waves->progressBar->activeSelf());

    Send(GameEvents::NextWaveSendByUser);
    // No frame runs between the send and this check: the button closes inside the broadcast.
    EXPECT_FALSE(waves->Enable());
    Until(45);
    // The start comes with the send at 40, not 5 s later, so the click replaces the wait.
    ExpectTimes("new_wave_start(2,true)", {40});
    ExpectTimes("new_wave_complite(2,true)", {41});
    EXPECT_EQ(Count("spawn"), 2u);
}

TEST_F(SpawnManagerTest, AMissingKindIsSkippedWithoutWaiting) {
    SpawnManager::SpawnWaveItem w = Grunts(2, 1, 1, 5);
    w.SpawnItems.push_back(nullptr);
    w.SpawnCount.push_back(2);
    waves->WaveList = {w};
    GameStart();
    Until(4);
    // The order is Grunt, gap, Grunt, gap. Gaps take no time, so the Grunts leave at 1 and 2 and
    // the wave is complete at 3; with a pause for each gap it would be 1, 3 and 5.
    ExpectTimes("spawn", {1, 2});
    ExpectTimes("new_wave_complite", {3});
    // Two Grunts of 60 each; the missing kind adds nothing to the total.
    EXPECT_EQ(Count("AddNewWave(120)"), 1u);
}

TEST_F(SpawnManagerTest, DataErrorsStopTheWaves) {
    struct Case {
        const char* name;
        bool waveBar;
        std::vector<int> counts; // for Grunt and Runner
        bool emptyList;
        // The text expected in the error log, or null when the case logs none.
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no wave bar", false, {1, 1}, false, "Broadcasting message AddNewWave but no listener found."},
        {"too few counts", true, {1}, false, "has 2 unit kinds but 1 counts"},
        {"no waves", true, {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Set between the two calls, because SetUp reads it when it registers the handlers.
        waveBar = c.waveBar;
        SetUp();
        SpawnManager::SpawnWaveItem w = Grunts(1, 1, 1, 1);
        w.SpawnItems.push_back(engine::Content::Current().LoadAsset<UnitStats>("Runner"));
        w.SpawnCount = c.counts;
        // Two equal waves, so that a single start in 20 s shows the whole driver stopped and not
        // just the faulty wave.
        waves->WaveList = c.emptyList ? std::vector<SpawnManager::SpawnWaveItem>{} : std::vector{w, w};
        GameStart();
        Until(20);
        EXPECT_EQ(Count("spawn"), 0u);
        // Both faulty waves still announce their start; the error comes after that and before the
        // first unit.
        EXPECT_EQ(Count("new_wave_start"), c.emptyList ? 0u : 1u);
        EXPECT_EQ(Count("new_wave_complite"), 0u);
        EXPECT_EQ(waves->RunningRoutineCount(), 0u);
        if (c.emptyList) {
            EXPECT_EQ(What(), (std::vector<std::string>{"number_of_waves(0)", "force_avaleble_change(true,0)"}));
        }
        if (c.logged) {
            // The log may carry over from case to case, but each case looks for its own text.
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1) << c.logged;
        }
    }
}

// A send heard inside the wave's own start restarts the routine there: the stopped run goes no
// further, so the wave's total and first unit come once, from the new run.
TEST_F(SpawnManagerTest, ARestartFromInsideTheWaveStartEndsTheOldRunThere) {
    waves->WaveList = {Grunts(2, 1, 1, 2)};
    waves->repeatWave = true; // the send is open while the wave runs
    // The new run announces its start as well and calls the handler again; without this flag it
    // would send and restart without end.
    bool sent = false;
    const Messenger<int, bool>::Handler sendOnStart{engine::DelegateKey{this, "send on start"}, [&](int, bool) {
                                                        if (sent) return;
                                                        sent = true;
                                                        Send(GameEvents::NextWaveSendByUser);
                                                    }};
    Messenger<int, bool>::AddListener(GameEvents::WaveStart, sendOnStart);
    GameStart();
    // Between the first unit at 1 and the second at 2, so one spawn is the right number for a
    // single run.
    Until(1.5f);
    // Unlisten doesn't know this handler, and it refers to a local variable, so it has to go
    // before the test returns.
    Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, sendOnStart);
    ASSERT_TRUE(sent);
    EXPECT_EQ(Count("new_wave_start(1"), 2u) << "the old run's start and the new run's";
    EXPECT_EQ(Count("AddNewWave"), 1u);
    EXPECT_EQ(Count("spawn("), 1u);
    // The stopped run is gone from the count, and only the new one is still sending its wave.
    EXPECT_EQ(waves->RunningRoutineCount(), 1u);
}

} // namespace
