// The result watcher on the exit zone: counting the units alive, the souls
// carried out, the defeat and the victory, and the end of a battle whose last
// unit died before the last wave was sent completely; and, with the campaign
// wave driver, no victory before the last wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ITarget.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "level/EnemyWatcher.h"
#include "level/SpawnManager.h"
#include "level/zones/LevelUnitsFixture.h"

using namespace game;

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class EnemyWatcherTest : public testing_support::LevelUnitsFixture {
protected:
    void SetUp() override {
        LoadLevel("TestLevelCore");
        auto* go = Make("Exit");
        go->SetActive(false);
        go->transform().SetPosition({0, 0, -40});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 3, 2};
        go->AddComponent<Watcher>();
        watcher = go->AddComponent<EnemyWatcher>();
        go->SetActive(true);
        Listen(true);
        Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, 10, kQuiet);
    }
    void TearDown() override { Listen(false); }
    void Listen(bool add) {
        const Messenger<>::Handler clear{engine::DelegateKey{this, "clear"}, [this] { heard.push_back("wave_is_clear"); }};
        const Messenger<>::Handler soul{engine::DelegateKey{this, "soul"}, [this] { heard.push_back("SoulLost"); }};
        const Messenger<int, int>::Handler end{engine::DelegateKey{this, "end"}, [this](int m, int k) {
            heard.push_back("end_game_event " + std::to_string(m) + " " + std::to_string(k));
        }};
        if (add) {
            Messenger<>::AddListener(GameEvents::WAVE_CLEAR, clear);
            Messenger<>::AddListener(GameEvents::SoulLost, soul);
            Messenger<int, int>::AddListener(GameEvents::EndGameEvent, end);
        } else {
            Messenger<>::RemoveListener(GameEvents::WAVE_CLEAR, clear);
            Messenger<>::RemoveListener(GameEvents::SoulLost, soul);
            Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, end);
        }
    }
    static void WaveSent(int number, bool last) {
        Messenger<int, bool>::Broadcast(GameEvents::WaveComplete, number, last, kQuiet);
    }
    // A unit heading out with a soul (or without) walks into the exit zone.
    UnitBase* CarryOut(bool withSoul, engine::Vector3 at) {
        UnitBase* u = TakeOut(at);
        u->SetHaveSoul(withSoul);
        u->SetIsExitMove(true);
        u->StopMovement();
        MoveTo(watcher->gameObject(), at);
        MoveTo(watcher->gameObject(), {0, 0, -40});
        return u;
    }
    void FinishLeaving(UnitBase* u) { EndDeath(u); }

    EnemyWatcher* watcher = nullptr;
    std::vector<std::string> heard;
};

TEST_F(EnemyWatcherTest, VictoryAfterTheLastWaveAndTheLastDeathKeepsTheSoulsNotCarriedOut) {
    UnitBase* a = CarryOut(true, {-6, 0, 0});
    UnitBase* b = CarryOut(true, {-3, 0, 0});
    UnitBase* last = TakeOut({3, 0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"SoulLost", "SoulLost"}));
    EXPECT_EQ(watcher->unitsSpawnCoun, 3);
    FinishLeaving(a);
    FinishLeaving(b);
    WaveSent(1, true);
    EXPECT_EQ(heard.size(), 2u) << "a unit is still alive";
    Kill(last);
    EXPECT_EQ(heard.size(), 2u) << "a unit counts until its death has ended";
    EndDeath(last);
    EXPECT_EQ(heard, (std::vector<std::string>{"SoulLost", "SoulLost", "wave_is_clear", "end_game_event 10 8"}));
}

TEST_F(EnemyWatcherTest, TheLastUnitDeadBeforeTheLastWaveIsSentEndsTheBattleThen) {
    UnitBase* u = TakeOut({0, 0, 0});
    WaveSent(1, false);
    Kill(u);
    EndDeath(u);
    EXPECT_EQ(heard, (std::vector<std::string>{"wave_is_clear"})) << "not the last wave yet";
    WaveSent(2, true); // a long gap between its units: the last one died before the wave was sent out
    EXPECT_EQ(heard, (std::vector<std::string>{"wave_is_clear", "end_game_event 10 10"}));
    WaveSent(2, true);
    EXPECT_EQ(heard.size(), 2u) << "one result only";
}

TEST_F(EnemyWatcherTest, DefeatAtTheSoulCountAndNothingDecidedAfterIt) {
    struct Case {
        const char* name;
        int maxSoul, extraSouls, carriers;
        std::vector<std::string> heard;
    } cases[] = {
        {"defeat at once, a later carrier only loses its soul", 2, 0, 3,
         {"SoulLost", "SoulLost", "end_game_event 2 0", "SoulLost"}},
        {"an extra soul raises the limit", 1, 1, 2, {"SoulLost", "SoulLost", "end_game_event 2 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        watcher->gameEnd = false;
        watcher->SoulCollect = 0;
        Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, c.maxSoul, kQuiet);
        for (int i = 0; i < c.extraSouls; ++i) Messenger<>::Broadcast(GameEvents::ADD_EXTRA_SOUL, kQuiet);
        TakeOut({6, 0, 0}); // still alive when the battle is lost
        for (int i = 0; i < c.carriers; ++i) CarryOut(true, {-6.0f + 2.0f * static_cast<float>(i), 0, 0});
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(EnemyWatcherTest, AUnitLeavingWithoutASoulOnlyLowersTheCount) {
    UnitBase* u = CarryOut(false, {-6, 0, 0});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(watcher->unitsSpawnCoun, 1);
    FinishLeaving(u);
    EXPECT_EQ(watcher->unitsSpawnCoun, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"wave_is_clear"}));
    EXPECT_TRUE(watcher->watcher->units.empty());
}

TEST_F(EnemyWatcherTest, AUnitTurningForTheExitInsideTheZoneLeaves) {
    // A fresh unit at the start point, inside the zone and not heading out: left alone.
    UnitBase* u = TakeOut({-6, 0, 0});
    MoveTo(watcher->gameObject(), {-6, 0, 0});
    Step(5);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(u->Unspawned);
    // It picks up a soul dropped there and turns for the exit without entering anything.
    u->SetHaveSoul(true);
    u->SetIsExitMove(true);
    u->StopMovement();
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"SoulLost"}));
    EXPECT_TRUE(u->Unspawned);
    EXPECT_EQ(watcher->SoulCollect, 1);
    FinishLeaving(u);
    EXPECT_EQ(watcher->unitsSpawnCoun, 0);
    Step(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"SoulLost", "wave_is_clear"})) << "handled once";
}

TEST_F(EnemyWatcherTest, ADestroyedWatcherHearsNothing) {
    engine::DestroyImmediate(watcher->gameObject());
    UnitBase* u = TakeOut({0, 0, 0});
    Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, 1, kQuiet);
    Messenger<>::Broadcast(GameEvents::ADD_EXTRA_SOUL, kQuiet);
    WaveSent(1, true);
    Kill(u);
    EndDeath(u);
    EXPECT_TRUE(heard.empty());
}

// With the campaign driver: every unit dies while its wave is still spawning, so each wave is
// cleared early; the battle is still won only after the last wave.
class EndOfWavesTest : public testing_support::LevelUnitsFixture {};

TEST_F(EndOfWavesTest, NoVictoryBeforeTheLastWaveWhenWavesClearWhileSpawning) {
    LoadLevel("TestLevelWaves");
    auto* go = Make("Exit");
    go->SetActive(false);
    go->transform().SetPosition({0, 0, -40});
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    go->AddComponent<Watcher>();
    go->AddComponent<EnemyWatcher>();
    go->SetActive(true);
    std::vector<std::string> heard;
    const Messenger<>::Handler clear{engine::DelegateKey{this, "clear"}, [&] { heard.push_back("clear"); }};
    Messenger<>::AddListener(GameEvents::WAVE_CLEAR, clear);
    const Messenger<float>::Handler bar{engine::DelegateKey{this, "bar"}, [](float) {}};
    const Messenger<int, bool>::Handler start{engine::DelegateKey{this, "start"}, [&](int n, bool last) {
        heard.push_back("start " + std::to_string(n) + (last ? " last" : ""));
    }};
    const Messenger<int, int>::Handler end{engine::DelegateKey{this, "end"}, [&](int m, int k) {
        heard.push_back("end " + std::to_string(m) + " " + std::to_string(k));
    }};
    Messenger<float>::AddListener(GameEvents::AddNewWave, bar);
    Messenger<int, bool>::AddListener(GameEvents::WaveStart, start);
    Messenger<int, int>::AddListener(GameEvents::EndGameEvent, end);
    // Longer between units than a death takes: every wave is cleared before it has finished spawning.
    auto* driver = engine::GameObject::Find("Waves")->GetComponent<SpawnManager>();
    for (auto& wave : driver->WaveList) wave.TimeBetweenSpawnUnit = 2.5f;
    Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, 10, kQuiet);
    Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet);
    for (int frame = 0; frame < 60 * 60 && (heard.empty() || heard.back().rfind("end", 0) != 0); ++frame) {
        Step(1);
        for (UnitBase* u : engine::FindObjectsOfType<UnitBase>())
            if (u->myTarget() && u->myTarget()->HP() > 0 && u->gameObject()->activeInHierarchy()) Kill(u);
    }
    Messenger<>::RemoveListener(GameEvents::WAVE_CLEAR, clear);
    Messenger<float>::RemoveListener(GameEvents::AddNewWave, bar);
    Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, start);
    Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, end);
    std::vector<std::string> starts;
    for (const std::string& h : heard)
        if (h != "clear") starts.push_back(h);
    EXPECT_EQ(starts, (std::vector<std::string>{"start 1", "start 2", "start 3 last", "end 10 10"}));
    // Each wave was cleared at least once while it was still spawning.
    EXPECT_GE(std::count(heard.begin(), heard.end(), "clear"), 6) << ::testing::PrintToString(heard);
}

} // namespace
