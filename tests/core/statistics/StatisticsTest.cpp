/*
 * Checks the player statistics that StatisticsManager keeps in the settings and the text line
 * AnaliticsManager builds from them. A test starts the manager, which subscribes to the bus and
 * publishes itself through the static Link, then broadcasts game events or calls recorders and
 * reads counters by their literal keys. Some state lives in the manager for the length of one game
 * and is cleared by the HideLoadingView message; the stored counters are not. Because Link is
 * static, a manager has to be destroyed before another can take its place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/AnaliticsManager.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StatisticsManager.h"
#include "modules/ModulePrototype.h"
#include "support/EngineFixture.h"

using namespace game;
using Keys = AllPlayerPreffKeys;

namespace {

// 8-4-4-4-12 lower-case hex digits.
bool IsLowerHexUuid(const std::string& id) {
    // The length is checked first, so the fixed dash positions below exist in the string.
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        // Groups of 8, 4, 4 and 4 digits with a dash after each put the dashes at 8, 13, 18 and
        // 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// With this mode a missing subscription shows up as a wrong counter, not as an exception from
// Broadcast.
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class Statistics : public testing_support::EngineFixture {
protected:
    StatisticsManager* Start() { return Make("StatisticsManager")->AddComponent<StatisticsManager>(); }
    // A surviving manager would make the next test's own one remove itself as a newcomer. The
    // check is needed because a test may have destroyed it already.
    void TearDown() override {
        if (StatisticsManager::Link) engine::DestroyImmediate(StatisticsManager::Link->gameObject());
    }
    static void GameEnd(int maxSoul, int soul) {
        Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, maxSoul, soul, kQuiet);
    }
};

TEST_F(Statistics, FirstStartGivesAnIdAndEveryStartIsCounted) {
    StatisticsManager* first = Start();
    EXPECT_EQ(StatisticsManager::Link.get(), first);
    const std::string id = settings->GetString("PLAYER_ID");
    EXPECT_TRUE(IsLowerHexUuid(id)) << id;
    EXPECT_EQ(settings->GetInt("APP_STARTED"), 1);

    // The menu scene loaded again: the newcomer removes itself and counts nothing.
    Start();
    // A frame passes before the objects are counted, so that the newcomer's removal is complete.
    Step();
    EXPECT_EQ(StatisticsManager::Link.get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<StatisticsManager>().size(), 1u);
    EXPECT_EQ(settings->GetInt("APP_STARTED"), 1);
    // Had the newcomer stayed subscribed, one message would count two souls.
    Messenger<>::Broadcast(GameEvents::SoulLost, kQuiet);
    EXPECT_EQ(settings->GetInt("SOULS_LOST"), 1) << "one listener only";

    // Destroying the manager clears Link, so the next one started is accepted. It keeps the stored
    // id and raises the start counter to 2.
    engine::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(StatisticsManager::Link);
    Start();
    EXPECT_EQ(settings->GetString("PLAYER_ID"), id);
    EXPECT_EQ(settings->GetInt("APP_STARTED"), 2);
    EXPECT_NE(StatisticsManager::NewGuid(), StatisticsManager::NewGuid());
}

TEST_F(Statistics, EventsRaiseTheirCountersUnderTheirKeys) {
    Start();
    // Sending twice tells counters that add the amount from those that add one or overwrite: 45
    // energy gives 90, a wave gives 2 whatever its number, and the stars stay at 2. The null units
    // and towers show that these counters need only the event.
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* key;
        int afterTwo; // the counter after the event was sent twice
    } cases[] = {
        {"kill", [] { Messenger<UnitBase*>::Broadcast(GameEvents::ObjectDieEnd, nullptr); }, "ENEMIES_KILLED", 2},
        {"sale", [] { Messenger<TowerBase*>::Broadcast(GameEvents::TowerSale, nullptr, kQuiet); }, "TOWERS_SOLD", 2},
        {"energy", [] { Messenger<int>::Broadcast(GameEvents::EnergySpent, 45, kQuiet); }, "ENERGY_SPENT", 90},
        {"spend", [] { Messenger<int>::Broadcast(GameEvents::SpendGold, 300, kQuiet); }, "GOLD_SPENT", 600},
        {"wave", [] { Messenger<int, bool>::Broadcast(GameEvents::WaveComplete, 3, false, kQuiet); },
         "WAVES_ELEMINATED", 2},
        {"soul", [] { Messenger<>::Broadcast(GameEvents::SoulLost, kQuiet); }, "SOULS_LOST", 2},
        {"door", [] { Messenger<>::Broadcast("door_opened", kQuiet); }, "door_opened", 2},
        {"stars", [] { Messenger<int, int, int>::Broadcast(GameEvents::LevelComplete, 2, 66, 0, kQuiet); },
         "last_game_stars", 2}, // set, not added
        {"gold earned", [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 10, ResourceOrigin::Earned, kQuiet); },
         "GOLD_EARNED", 20},
        {"gold bought", [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 20, ResourceOrigin::Bought, kQuiet); },
         "GOLD_BOUGHT", 40},
        {"gold advertised",
         [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 30, ResourceOrigin::Advertised, kQuiet); },
         "GOLD_ADVETISED", 60},
        {"crystal earned",
         [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, 4, ResourceOrigin::Earned, kQuiet); },
         "CRYSTAL_EARNED", 8},
        {"crystal bought",
         [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, 5, ResourceOrigin::Bought, kQuiet); },
         "CRYSTAL_BOUGHT", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        c.send();
        EXPECT_EQ(settings->GetInt(c.key), c.afterTwo);
    }
    // An advertised crystal gain counts nowhere.
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, 7, ResourceOrigin::Advertised, kQuiet);
    // Both values are those left by the loop, 4 + 4 and 5 + 5.
    EXPECT_EQ(settings->GetInt("CRYSTAL_EARNED"), 8);
    EXPECT_EQ(settings->GetInt("CRYSTAL_BOUGHT"), 10);
}

TEST_F(Statistics, WinsAndTheLastGamesSouls) {
    Start();
    GameEnd(10, 0);
    EXPECT_EQ(settings->GetInt("GAMES_WON"), 0);
    EXPECT_EQ(settings->GetInt("last_game_soul_safe"), 0);
    // GetInt returns 0 for a missing key too, so this proves that the zero was really written
    // after the lost battle.
    EXPECT_TRUE(settings->HasKey("last_game_soul_safe"));
    GameEnd(10, 7);
    EXPECT_EQ(settings->GetInt("GAMES_WON"), 1);
    EXPECT_EQ(settings->GetInt("last_game_soul_safe"), 7);
}

TEST_F(Statistics, DistinctBasesOfOneGame) {
    StatisticsManager* s = Start();
    // Two counts run side by side: uses per basis rise with each build, while the count for the
    // game takes a repeated basis once. Three builds give 2 and 1 uses but two distinct bases.
    s->AddBasisBuild("Arrows");
    s->AddBasisBuild("Arrows");
    s->AddBasisBuild("Laser");
    EXPECT_EQ(settings->GetInt("CountUniqBasisInOneGame"), 2);
    EXPECT_EQ(settings->GetInt("BASIS_Arrows_USES"), 2);
    EXPECT_EQ(settings->GetInt("BASIS_Laser_USES"), 1);
    // Starts a new game for the set of bases. The stored number stays until the next build writes
    // the new set's size, 1.
    Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
    EXPECT_TRUE(s->basisInOneGame.empty());
    EXPECT_EQ(settings->GetInt("CountUniqBasisInOneGame"), 2) << "kept until the next build";
    s->AddBasisBuild("Laser");
    EXPECT_EQ(settings->GetInt("CountUniqBasisInOneGame"), 1);
    EXPECT_EQ(settings->GetInt("BASIS_Laser_USES"), 2);
}

TEST_F(Statistics, SoulAchievementFlagWhenMoreSoulsAreLostThanTheMissionHad) {
    testing_support::FakeServices built(engine::BuildSettings::Load(engine::BuildSettings::DefaultFile()));
    const char* flag = "local.achievement.SoulHack";
    Start();
    // Souls lost are the first argument minus the second. A loss equal to the limit is still
    // accepted; the flag needs at least one more, here 10001.
    GameEnd(10000, 0); // no stored start souls: the limit is 10000
    EXPECT_FALSE(settings->HasKey(flag));
    GameEnd(10001, 0);
    EXPECT_EQ(settings->GetInt(flag), 1);
    // The line holds the stored start souls, 0 as none are set, and then the souls lost.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "0 10001"), 1);

    // The flag stays once set, so it is deleted to let the second half see it appear again.
    settings->DeleteKey(flag);
    // The limit is now 10: 15 - 5 = 10 leaves the flag alone, and 15 - 4 = 11 sets it.
    settings->SetInt(GameEvents::StartSoul, 10);
    GameEnd(15, 5);
    EXPECT_FALSE(settings->HasKey(flag));
    GameEnd(15, 4);
    EXPECT_EQ(settings->GetInt(flag), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "10 11"), 1);
}

TEST_F(Statistics, SpecialBuildSpotMissionCountsOnlyWhenWonWithoutTheBonusSpots) {
    StatisticsManager* s = Start();
    settings->SetInt(GameEvents::StartMissionLevel, 71);
    GameEnd(10, 0);
    EXPECT_FALSE(settings->HasKey(GameEvents::DontUseSpesialDropArea)) << "a lost battle earns nothing";
    // Now the battle is won, and the use of a special area is the one thing that withholds the
    // credit.
    s->useSpecialDropArea = true;
    GameEnd(10, 5);
    EXPECT_FALSE(settings->HasKey(GameEvents::DontUseSpesialDropArea));
    // The message that empties the set of bases also clears this flag, so one game's use does not
    // spoil the next.
    Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
    EXPECT_FALSE(s->useSpecialDropArea);
    GameEnd(10, 5);
    EXPECT_EQ(settings->GetInt(GameEvents::DontUseSpesialDropArea), 1);
}

TEST_F(Statistics, RecordersNothingCallsYet) {
    // LOGS_COUNT serves as the next free index: the texts go to LOG_0 and LOG_1, and the count
    // ends at 2.
    StatisticsManager::WriteLog("first");
    StatisticsManager::WriteLog("second");
    EXPECT_EQ(settings->GetString("LOG_0"), "first");
    EXPECT_EQ(settings->GetString("LOG_1"), "second");
    EXPECT_EQ(settings->GetInt("LOGS_COUNT"), 2);
    StatisticsManager::LostOnWave(3, 4);
    StatisticsManager::LostOnWave(3, 4);
    // Read as a float although it counts losses; the damage sums below are floats as well.
    EXPECT_FLOAT_EQ(settings->GetFloat("LEVEL_3_LOST_ON_WAVE_4"), 2.0f);
    StatisticsManager::AddBasisDamage(2, 1.5f);
    EXPECT_FLOAT_EQ(settings->GetFloat("BASIS_2_DAMAGE"), 1.5f);
    StatisticsManager::AddDropZoneDamage(1, 2, 3.0f);
    EXPECT_FLOAT_EQ(settings->GetFloat("LEVEL_1_ZONE_2_DAMAGE"), 3.0f);
    StatisticsManager::AddLevelTries(7);
    EXPECT_EQ(settings->GetInt("LEVEL_7_TRIES"), 1);

    ModulePrototype* mirror = DataAssetDatabase::GetModuleS("Mirror", 1);
    ASSERT_NE(mirror, nullptr);
    StatisticsManager::AddModeUses(mirror);
    StatisticsManager::AddModuleWins(mirror);
    EXPECT_EQ(settings->GetInt("Mirror_USES"), 1);
    EXPECT_EQ(settings->GetInt("Mirror_WINS"), 1);
    // The second argument is an amount to add, so 1 and then 2 give 3.
    StatisticsManager::SetModuleBuy(mirror, 1);
    StatisticsManager::SetModuleBuy(mirror, 2);
    EXPECT_EQ(settings->GetInt("Mirror_BUY"), 3);
    EXPECT_EQ(settings->GetInt("Mirror_WINS"), 1) << "purchases never count as wins";
    // Bought twice but listed once: the order records a module's first purchase.
    EXPECT_EQ(settings->GetString("MODE_BUY_ORDER"), mirror->name);
}

TEST_F(Statistics, AnaliticsLineJoinsTheCountersInOrder) {
    Start();
    // Three counters get distinct values, so a swapped column would show. Those never written
    // appear as 0.
    settings->SetInt("GAMES_PLAYED", 4);
    settings->SetInt("BASIS_Arrows_USES", 3);
    settings->SetInt("BASIS_RocketPremium_USES", 1);
    // Created after the manager, because its statistics reference is expected to equal Link.
    auto* a = Make("Analitics")->AddComponent<AnaliticsManager>();
    EXPECT_EQ(a->statistics.get(), StatisticsManager::Link.get());
    const std::string id = settings->GetString("PLAYER_ID");
    // The whole line is compared, including the trailing separator. The uses stored under "Arrows"
    // appear as "Gatling", so display names and keys differ.
    EXPECT_EQ(AnaliticsManager::CollectStatistics(),
              "GAMES_PLAYED:4 ; APP_STARTED:1 ; ENEMIES_KILLED:0 ; TOWERS_BUILD:0 ; TOWERS_SOLD:0 ; "
              "ENERGY_SPENT:0 ; GAMES_WON:0 ; SOULS_LOST:0 ; GOLD_EARNED:0 ; GOLD_BOUGHT:0 ; GOLD_ADVETISED:0 ; "
              "CRYSTAL_EARNED:0 ; CRYSTAL_BOUGHT:0 ; GOLD_SPENT:0 ; WAVES_ELEMINATED:0 ; LEVELS_COMPLETED:0 ; "
              "id:" + id + " ; Gatling:3 ; Disruptor:0 ; Gauss:0 ; GaussPremium:0 ; Laser:0 ; LaserPremium:0 ; "
              "Mortar:0 ; Rocket:0 ; RocketPremium:1 ; ");
}

} // namespace
