/*
 * Checks how FirebaseInit turns battle messages and direct calls into saved records, counters and
 * log lines. A test usually starts the component, selects a mission on the shared MissionManager,
 * then broadcasts the battle's start and end and reads back the settings. The selection must come
 * before the start message, because the record's key and the former stars come from it. Records
 * are JSON strings stored under level and mode, while results across battles are kept in integer
 * settings. Tests of start-up fill the settings before the component is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataAssetDatabase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "menus/MissionManager.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::LogLevel;

namespace {

class PlayRecords : public testing_support::EngineFixture {
protected:
    // The manager is published through the static Link, which outlives the fixture; TearDown
    // resets it so that the next test does not see this one's manager.
    void SetUp() override {
        manager = Make("MissionManager")->AddComponent<MissionManager>();
        MissionManager::Link = manager;
    }
    void TearDown() override { MissionManager::Link.Reset(); }

    FirebaseInit* Start() { return Make("Firebase")->AddComponent<FirebaseInit>(); }
    // Builds a fresh item on each call, so stars and the challenge flag not passed in are zero or
    // false and nothing carries over from the mission selected before.
    void Select(int level, MissionType mode, int stars = 0, int hardStars = 0, bool challenge = false) {
        auto item = std::make_shared<MissionItem>();
        item->Level = level;
        item->Stars = stars;
        item->StarsInHardMode = hardStars;
        item->CompliteChallenge = challenge;
        manager->selectMission = item;
        manager->MissionT = mode;
    }
    static void GameStart() { Messenger<>::Broadcast(GameEvents::GAME_STAR); }
    // Both arguments are ints, so a swap would compile: the souls at the start come first, the
    // souls left come second.
    static void GameEnd(int maxSoul, int soul) { Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, maxSoul, soul); }
    std::string Record(const char* key) { return settings->GetString(key); }

    MissionManager* manager = nullptr;
};

TEST_F(PlayRecords, PlayerIdKeepsTheWholeTickCountAndSessionsAreCounted) {
    // This value is above 2^53, so neither a 32-bit int nor a double could hold it exactly. It is
    // therefore kept as a string, and the test compares all its digits.
    services.phone.utcTicks = 638'400'000'123'456'789;
    Start();
    EXPECT_EQ(settings->GetString("PlayerId"), "638400000123456789");
    EXPECT_EQ(log.Count(LogLevel::Info, "playerId: 638400000123456789"), 1);
    EXPECT_EQ(settings->GetInt("SessionNum"), 1);

    // The clock moves on before the restart, so an id taken anew would differ from the stored one.
    services.phone.utcTicks += 1'000'000'000;
    settings.Restart();
    Start();
    EXPECT_EQ(settings->GetString("PlayerId"), "638400000123456789") << "read back exactly, not taken again";
    EXPECT_EQ(FirebaseInit::playerId, 638'400'000'123'456'789);
    EXPECT_EQ(settings->GetInt("SessionNum"), 2);
}

TEST_F(PlayRecords, FirstHardBattleCreatesItsRecordAndAWinMarksIt) {
    Start();
    Select(5, MissionType::HARD);
    GameStart();
    // The key is the level, the mode's name and "_json". A first try without earlier stars raises
    // all three try counters together.
    EXPECT_EQ(Record("5_HARD_json"),
              R"({"Level":5,"MissionType":1,"Tries":1,"TriesForFirstWin":1,"TriesFor3Star":1,"has3Stars":false,"hasWon":false})");
    EXPECT_EQ(settings->GetInt("GamesPlayed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "LevelStart"), 1);

    // 5 of 10 souls left gives two stars: enough for hasWon, not for has3Stars. The try counters
    // stay as they were, since they move at the start of a battle.
    GameEnd(10, 5);
    EXPECT_EQ(settings->GetInt("LastGameStars"), 2);
    EXPECT_EQ(Record("5_HARD_json"),
              R"({"Level":5,"MissionType":1,"Tries":1,"TriesForFirstWin":1,"TriesFor3Star":1,"has3Stars":false,"hasWon":true})");
    EXPECT_EQ(log.Count(LogLevel::Warning, "LevelEnd"), 1);
}

TEST_F(PlayRecords, StarsAndTheLastPlaysWordFollowEveryFinishedBattle) {
    Start();
    Select(1, MissionType::NORMAL);
    // The word shifts left by one per finished battle and takes a low bit of 1 for a win. From 0,
    // the wins with 3, 4, 8 and 9 souls give 1, 3, 7 and 15; the final loss shifts in a 0 and
    // gives 30.
    struct Case {
        int soul, stars, word;
    } cases[] = {{0, 0, 0b0}, {3, 1, 0b01}, {4, 2, 0b011}, {8, 2, 0b0111}, {9, 3, 0b01111}, {0, 0, 0b011110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soul);
        EXPECT_EQ(FirebaseInit::StarsFor(10, c.soul), c.stars);
        GameEnd(10, c.soul);
        EXPECT_EQ(settings->GetInt("LastGameStars"), c.stars);
        EXPECT_EQ(settings->GetInt("Last32PlaysResult"), c.word);
    }
}

TEST_F(PlayRecords, ReplayOfAThreeStarModeCountsTriesAndReplaysOnly) {
    Start();
    Select(3, MissionType::NORMAL, 3);
    GameStart();
    GameStart();
    // Tries still grows, but a mode that already had three stars leaves the first-win and
    // three-star counters at 0.
    EXPECT_EQ(Record("3_NORMAL_json"),
              R"({"Level":3,"MissionType":0,"Tries":2,"TriesForFirstWin":0,"TriesFor3Star":0,"has3Stars":false,"hasWon":false})");
    EXPECT_EQ(settings->GetInt("ReplayCount"), 2);
    // One soul of ten is far from three stars, so has3Stars can only come from the stars held
    // before the battle.
    GameEnd(10, 1);
    EXPECT_NE(Record("3_NORMAL_json").find(R"("has3Stars":true,"hasWon":true)"), std::string::npos)
        << "the stars the mode had before count";

    // A challenge won before counts as three stars.
    Select(3, MissionType::CHALIENGE, 0, 0, true);
    GameStart();
    // The item has no stars at all; its challenge flag alone makes this the third replay.
    EXPECT_EQ(settings->GetInt("ReplayCount"), 3);
}

TEST_F(PlayRecords, EndlessBattleDoesNotInheritThePreviousMissionsStars) {
    Start();
    Select(4, MissionType::NORMAL, 3);
    GameStart();
    // The previous battle left three former stars. Were they not replaced here, this start would
    // count as a replay and the try counters below would stay at 0.
    Select(-1, MissionType::INFINITY_MODE);
    GameStart();
    EXPECT_EQ(FirebaseInit::formerStars, 0);
    EXPECT_EQ(Record("-1_INFINITY_json"),
              R"({"Level":-1,"MissionType":3,"Tries":1,"TriesForFirstWin":1,"TriesFor3Star":1,"has3Stars":false,"hasWon":false})");
    EXPECT_EQ(settings->GetInt("InfinityLevelTries"), 1);
    EXPECT_EQ(settings->GetInt("ReplayCount"), 1) << "only the normal replay";
    GameEnd(20, 0);
    EXPECT_NE(Record("-1_INFINITY_json").find(R"("hasWon":false)"), std::string::npos);
}

TEST_F(PlayRecords, RestartsAndAbandonsCountAsLossesOnlyWhenUnfinished) {
    // 5 is 0b101. A loss shifts in a 0, giving 0b1010 = 10, and a second one 0b10100 = 20.
    settings->SetInt("Last32PlaysResult", 5);
    settings->SetInt("LastGameStars", 2);
    Start();
    // The first argument says that the battle had already finished. Its result is then already in
    // the word, so the restart must leave both settings alone.
    FirebaseInit::LevelRestart(true, 2);
    EXPECT_EQ(settings->GetInt("Last32PlaysResult"), 5);
    EXPECT_EQ(settings->GetInt("LastGameStars"), 2);
    FirebaseInit::LevelRestart(false, 0);
    EXPECT_EQ(settings->GetInt("Last32PlaysResult"), 10);
    EXPECT_EQ(settings->GetInt("LastGameStars"), 0);
    // The line is written for both restarts, whether or not the restart counted as a loss.
    EXPECT_EQ(log.Count(LogLevel::Warning, "LevelEndHasWonBefore"), 2);
    // Raised from 0 so that the reset by LevelAbandoned can be seen.
    settings->SetInt("LastGameStars", 3);
    FirebaseInit::LevelAbandoned();
    EXPECT_EQ(settings->GetInt("Last32PlaysResult"), 20);
    EXPECT_EQ(settings->GetInt("LastGameStars"), 0);
}

TEST_F(PlayRecords, StartUpLoadsTheEndlessRecordFirstAndSkipsUnreadableOnes) {
    // Stored out of order on purpose: loading puts the endless record first, then goes by level
    // with NORMAL before HARD. The texts also omit fields, which does not make a record
    // unreadable.
    settings->SetString("2_HARD_json", R"({"Level":2,"MissionType":1,"Tries":4})");
    settings->SetString("1_NORMAL_json", "{not json");
    settings->SetString("2_NORMAL_json", R"({"Level":2,"MissionType":0,"Tries":7,"hasWon":true,"TriesForFirstWin":3})");
    settings->SetString("-1_INFINITY_json", R"({"Level":-1,"MissionType":3,"Tries":2})");
    settings->SetInt("GamesPlayed", 6);
    Start();
    ASSERT_EQ(FirebaseInit::LevelDatas.size(), 3u);
    EXPECT_EQ(FirebaseInit::LevelDatas[0].Level, -1);
    EXPECT_EQ(FirebaseInit::LevelDatas[1].MissionType, MissionType::NORMAL);
    EXPECT_EQ(FirebaseInit::LevelDatas[1].Tries, 7);
    EXPECT_EQ(FirebaseInit::LevelDatas[2].MissionType, MissionType::HARD);
    EXPECT_EQ(log.Count(LogLevel::Warning, "1_NORMAL_json"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "loaded Levels: 3"), 1);
    // Dividing the 3 tries by all three records would give 1.0; records that store neither a win
    // nor a first-win count stay out of the average.
    EXPECT_FLOAT_EQ(FirebaseInit::averageTriesForFirstWin, 3.0f);

    // Creation completed: the handlers hear the next battle, once each.
    Select(2, MissionType::NORMAL, 1);
    GameStart();
    // A handler subscribed twice would give 8 here and 9 tries below.
    EXPECT_EQ(settings->GetInt("GamesPlayed"), 7);
    EXPECT_EQ(FirebaseInit::LevelDatas[1].Tries, 8);
}

TEST_F(PlayRecords, RecordsThatCannotBeReadAreKeptAsideAndCountersOutOfRangeRestart) {
    // Three ways to fail: text that does not parse, a mode number outside the enum, and a negative
    // counter.
    const std::pair<const char*, std::string> bad[] = {
        {"1_NORMAL_json", "{not json"},
        {"2_NORMAL_json", R"({"Level":2,"MissionType":77,"Tries":4})"},
        {"3_NORMAL_json", R"({"Level":3,"MissionType":0,"Tries":-4})"},
    };
    for (const auto& [key, text] : bad) settings->SetString(key, text);
    settings->SetInt("2_HARD_json", 5); // a number where the record belongs
    settings->SetString("3_HARD_json", R"({"Level":3,"MissionType":1,"Tries":2})");
    // The largest 32-bit int cannot be raised by one. The counter restarts from zero instead, and
    // this session then makes it 1.
    settings->SetInt("SessionNum", 2147483647);
    settings->SetInt("GamesPlayed", -8);
    Start();
    ASSERT_EQ(FirebaseInit::LevelDatas.size(), 1u);
    EXPECT_EQ(FirebaseInit::LevelDatas[0].Level, 3);
    // The original text is kept under the key with "_unreadable" appended, so a rejected record is
    // not lost. The number stored under 2_HARD_json is kept the same way, as the text "5".
    for (const auto& [key, text] : bad) EXPECT_EQ(settings->GetString(std::string(key) + "_unreadable"), text) << key;
    EXPECT_EQ(settings->GetString("2_HARD_json_unreadable"), "5");
    EXPECT_EQ(log.Count(LogLevel::Warning, "MissionType: 77 is not a MissionType"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "LevelData/Tries: -4 is out of range"), 1);
    EXPECT_EQ(settings->GetInt("SessionNum"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'SessionNum' holds 2147483647, out of range"), 1);
    EXPECT_EQ(FirebaseInit::gamesPlayed, 0);
}

TEST_F(PlayRecords, ModuleFrequenciesCountTheSlotsOfBuiltTowers) {
    Start();
    auto* p = Make("Tower")->AddComponent<Prototype>();
    ModulePrototype* damage = DataAssetDatabase::GetModuleS("DamageUp", 1);
    ModulePrototype* mirror = DataAssetDatabase::GetModuleS("Mirror", 1);
    ASSERT_TRUE(damage && mirror);
    // Five slots, two of them empty. A null slot is counted too, under index 0.
    p->MyModes = {damage, damage, mirror, nullptr, nullptr};
    FirebaseInit::BuildTower(p, 17);
    // A null tower is accepted and adds nothing, not even empty slots: index 0 stays at 2.
    FirebaseInit::BuildTower(nullptr, 0);
    EXPECT_EQ(FirebaseInit::moduleFequencies[2], 2);
    EXPECT_EQ(FirebaseInit::moduleFequencies[8], 1);
    EXPECT_EQ(FirebaseInit::moduleFequencies[0], 2);
    // One digit per index, starting with index 0: the 2 at index 0, the 2 at index 2 and the 1 at
    // index 8.
    EXPECT_EQ(FirebaseInit::GetModuleFromTowersFrequencies(), "20200000100000000000000000000000");
    Select(1, MissionType::NORMAL);
    GameStart();
    EXPECT_EQ(FirebaseInit::GetModuleFromTowersFrequencies(), std::string(32, '0')) << "reset at every battle";
}

TEST_F(PlayRecords, HooksWriteTheirLines) {
    Start();
    // Drops the start-up lines, so that the entries can be compared with the expected list by
    // position.
    log.Clear();
    FirebaseInit::LoadSceneStart("Level3");
    // This hook is reached through the engine's event, which also shows that Start subscribed it.
    engine.System<engine::SceneManager>().sceneLoaded.Raise("MainMenuScene", engine::LoadSceneMode::Single);
    FirebaseInit::ReplaceModule("Laser", 2, "DamageUp_1", "Mirror_1");
    FirebaseInit::PlayGamesUserSignIn(true);
    FirebaseInit::PlayGamesUserSignIn(false);
    FirebaseInit::SkillConfirm("StunSkill");
    // No dialog is open yet, so this writes nothing; SetScreen below is silent as well. Ten calls
    // therefore give eight lines.
    FirebaseInit::DialogHide();
    FirebaseInit::DialogShow("plot_1");
    FirebaseInit::DialogHide();
    FirebaseInit::SetScreen("Shop");
    const char* expected[] = {"SceneLoadStartLevel3", "SceneLoadEndMainMenuScene",
                              "ModuleReplaceEvent  Laser  2  DamageUp_1  Mirror_1 ", "PlayGamesUserSignIn  True",
                              "PlayGamesUserSignIn  False", "SkillConfiramtionEvent", "DialogShowEvent",
                              "DialogCloseEvent"};
    const auto& lines = log.Entries();
    // A fatal check, because the loop indexes expected by the number of logged lines.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, LogLevel::Warning);
        EXPECT_EQ(lines[i].text, expected[i]);
    }
    EXPECT_EQ(FirebaseInit::GetBasisBeautifulName("Arrows"), "Gatling");
    EXPECT_EQ(FirebaseInit::GetBasisBeautifulName("Disruptor"), "Testla");
    EXPECT_EQ(FirebaseInit::GetBasisBeautifulName("GaussPremium"), "GaussPremium");
    // A name outside the table gives "error", while GaussPremium is known and comes back
    // unchanged.
    EXPECT_EQ(FirebaseInit::GetBasisBeautifulName("MortarBasis"), "error");
    EXPECT_EQ(FirebaseInit::GetSkillName(SkillType::Energy), "EnergySkill");
    EXPECT_EQ(FirebaseInit::GetSkillName(SkillType::DubleDame), "DoubleDamageSkill");
    EXPECT_EQ(FirebaseInit::IntToBinaryString(10), "1010");
    // No leading zeros are written, so zero has no digits at all.
    EXPECT_EQ(FirebaseInit::IntToBinaryString(0), "");
}

} // namespace
