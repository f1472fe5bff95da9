// The mission manager's rating and payment of a battle, the endless reward, the
// locks computed at creation, and the mission record's flush.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/storage/XmlRecord.h"
#include "menus/MissionManager.h"
#include "menus/PlayGamesScript.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// Three missions of the fixture's own, in the registry and in the manager's list.
class Scoring : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        db = DataAssetDatabase::Link();
        ASSERT_NE(db, nullptr);
        saved = db->MyMissions;
        db->MyMissions.clear();
        for (int level = 1; level <= 3; ++level) {
            auto m = std::make_unique<Mission>();
            m->LevelName = "Field" + std::to_string(level);
            m->Level = level;
            // Round figures for the reward table: 100 gold for a full rating, 10 crystals for a
            // new star, and a factor of 2 in hard mode.
            m->Gold = 100;
            m->CrystalPerStar = 10;
            m->GoldFactor = 2;
            db->MyMissions.push_back(m.get());
            missions.push_back(std::move(m));
        }
        Listen(true);
    }
    void TearDown() override {
        Listen(false);
        db->MyMissions = saved;
        MissionManager::Link.Reset();
    }
    // Adds or removes the same three handlers, so the keys match by construction; the name in the
    // key keeps them apart, since they share one owner. They write to paid as the messages arrive,
    // which lets a test check the order of payment as well as the amounts.
    void Listen(bool add) {
        const Messenger<int, ResourceOrigin>::Handler g{engine::DelegateKey{this, "gold"},
                                                       [this](int v, ResourceOrigin) { paid.push_back("gold " + std::to_string(v)); }};
        const Messenger<int, ResourceOrigin>::Handler c{engine::DelegateKey{this, "crystal"}, [this](int v, ResourceOrigin) {
                                                           paid.push_back("crystals " + std::to_string(v));
                                                       }};
        const Messenger<int, int, int>::Handler done{engine::DelegateKey{this, "done"}, [this](int s, int g, int c) {
                                                         paid.push_back("level_complite " + std::to_string(s) + " " +
                                                                        std::to_string(g) + " " + std::to_string(c));
                                                     }};
        if (add) {
            Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddGold, g);
            Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddCrystal, c);
            Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, done);
        } else {
            Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddGold, g);
            Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddCrystal, c);
            Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, done);
        }
    }
    // Returns a manager that has already read the stored records and worked out its locks. Both
    // happen at activation, so settings must be stored before this call, and the object stays
    // inactive until listMission is filled. A test that needs another manager destroys the first
    // one before.
    MissionManager* MakeManager() {
        auto* go = Make("MissionManager");
        go->SetActive(false);
        auto* m = go->AddComponent<MissionManager>();
        for (auto& mission : missions) m->listMission.push_back(mission.get());
        go->SetActive(true);
        EXPECT_EQ(MissionManager::Link.get(), m);
        return m;
    }
    void Store(int level, int stars, int hardStars = 0, bool challenge = false) {
        MissionItem item;
        item.LevelName = "Field" + std::to_string(level);
        item.LevelKey = MissionManager::MissionKey(item.LevelName, level);
        item.Level = level;
        item.Stars = stars;
        item.StarsInHardMode = hardStars;
        item.CompliteChallenge = challenge;
        item.IsBlock = true; // the loading must not trust the stored lock
        settings->SetString(item.LevelKey, engine::WriteXmlRecord(item));
    }

    DataAssetDatabase* db = nullptr;
    std::vector<Mission*> saved;
    std::vector<std::unique_ptr<Mission>> missions;
    std::vector<std::string> paid;
};

TEST_F(Scoring, StarsFollowTheShareOfSoulsKept) {
    struct Case {
        int maxSoul;
        std::vector<int> stars; // by souls kept, from 0
    } cases[] = {{10, {0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}},
                 {5, {0, 1, 2, 2, 2, 3}},
                 {20, {0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3}}};
    // The bounds are shares, not counts: a single soul gives one star, two fifths give two and
    // nine tenths give three. With 20 souls, 7 is 35 percent and gives one, 8 is 40 and gives two,
    // 17 is 85 and still gives two, 18 is 90 and gives three. With 5, four kept are only 80
    // percent, so three stars need all five.
    for (const Case& c : cases)
        for (size_t kept = 0; kept < c.stars.size(); ++kept)
            EXPECT_EQ(MissionManager::StarsFor(c.maxSoul, static_cast<int>(kept)), c.stars[kept])
                << "soul count " << c.maxSoul << ", kept " << kept;
}

TEST_F(Scoring, RewardsByModeAgainstTheBestSoFar) {
    // Gold is the mission's 100 times stars over three in whole numbers, so two stars give 66.
    // Hard mode doubles after that division: 66 becomes 132, where doubling first would give 133.
    // Crystals pay only the stars above the best so far: 3 over 1 gives 2 times 10, a replay below
    // the best gives 0 and not a negative sum, and two first hard stars give 20, doubled to 40.
    struct Case {
        const char* name;
        MissionType mode;
        int bestStars, bestHard;
        bool challengeWon;
        int kept; // of 10
        std::vector<std::string> events;
        int stars, hardStars;
        bool challenge;
    } cases[] = {
        {"normal 3 over 1", MissionType::NORMAL, 1, 0, false, 10,
         {"gold 100", "crystals 20", "level_complite 3 100 20"}, 3, 0, false},
        {"normal replay below the best", MissionType::NORMAL, 3, 0, false, 5,
         {"gold 66", "crystals 0", "level_complite 2 66 0"}, 3, 0, false},
        {"hard 2 first time", MissionType::HARD, 0, 0, false, 8, {"gold 132", "crystals 40", "level_complite 2 132 40"}, 0, 2,
         false},
        {"challenge first win", MissionType::CHALIENGE, 0, 0, false, 1, {"gold 100", "crystals 30", "level_complite 1 100 30"},
         0, 0, true},
        {"challenge won again", MissionType::CHALIENGE, 0, 0, true, 10, {"gold 0", "crystals 0", "level_complite 3 0 0"}, 0,
         0, true},
        {"normal lost", MissionType::NORMAL, 2, 0, false, 0, {"gold 0", "crystals 0", "level_complite 0 0 0"}, 2, 0, false},
    };
    // A challenge pays once and in full, whatever the rating: one star brings 100 gold and 30
    // crystals, and after the first win ten of ten souls bring nothing. Stored stars do not drop:
    // a lost battle leaves the two as they were, and a challenge win sets only its own flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->DeleteAll();
        // A 1 here would make the new manager ignore the record stored on the next line.
        settings->SetInt(GameEvents::CLEAR_START, 0);
        Store(1, c.bestStars, c.bestHard, c.challengeWon);
        paid.clear();
        MissionManager* m = MakeManager();
        m->SetMission(m->missionItems[0], c.mode);
        m->MissionComplete(10, c.kept);
        EXPECT_EQ(paid, c.events);
        auto stored = MissionManager::LoadMission(1);
        EXPECT_EQ(stored->Stars, c.stars);
        EXPECT_EQ(stored->StarsInHardMode, c.hardStars);
        EXPECT_EQ(stored->CompliteChallenge, c.challenge);
        // Gone before the next row builds its own manager, since MakeManager expects Link to point
        // to the newest.
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(Scoring, WithoutAChosenMissionOnlyTheRatingIsSent) {
    MissionManager* m = MakeManager();
    // Ten of ten souls rate three stars, but with no mission there is no price to work from: the
    // gold and crystal messages are left out altogether, not sent as 0.
    m->MissionComplete(10, 10);
    EXPECT_EQ(paid, (std::vector<std::string>{"level_complite 3 0 0"}));
}

TEST_F(Scoring, EndlessGoldPaysTheLevelsBeyondTheResumePoint) {
    struct Case {
        int storedBest; // -1: nothing stored
        int reached;
        int gold;
        int bestAfter;
    } cases[] = {{-1, 0, 0, 0},   {-1, 1, 0, 1},    {-1, 2, 30, 2},   {-1, 3, 74, 3},
                 {-1, 4, 91, 4},  {-1, 10, 224, 10}, {10, 10, 30, 10}, {7, 10, 144, 10}};
    MissionManager* m = MakeManager();
    // One manager serves all rows, so the stored best is reset and the level reached is sent anew
    // before each payment. CollectGold also leaves the level reached as the new best. An equal
    // best still pays: reaching 10 after 10 gives 30, after 7 it gives 144, and with no best
    // stored 224.
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.storedBest) + ", reached " + std::to_string(c.reached));
        settings->DeleteKey(PlayGamesScript::INFINITY_TAG);
        if (c.storedBest >= 0) settings->SetInt(PlayGamesScript::INFINITY_TAG, c.storedBest);
        Messenger<bool, int, int>::Broadcast(GameEvents::ForseWaveAvalebleStateChangeR, true, 0, c.reached, kQuiet);
        EXPECT_EQ(m->CollectGold(), c.gold);
        EXPECT_EQ(settings->GetInt(PlayGamesScript::INFINITY_TAG), c.bestAfter);
    }
    // The endless battle's end pays the gold only, and stores no mission record.
    settings->DeleteKey(PlayGamesScript::INFINITY_TAG);
    Messenger<bool, int, int>::Broadcast(GameEvents::ForseWaveAvalebleStateChangeR, true, 0, 10, kQuiet);
    auto endless = std::make_shared<MissionItem>();
    endless->Level = -1;
    m->SetMission(endless, MissionType::INFINITY_MODE);
    paid.clear();
    // No souls are kept, so the rating is 0 stars, yet the 224 gold for level 10 with no stored
    // best is paid in full: endless pay does not depend on the rating.
    Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, 20, 0, kQuiet);
    EXPECT_EQ(paid, (std::vector<std::string>{"gold 224", "level_complite 0 224 0"}));
}

TEST_F(Scoring, LocksOpenUpToTheFirstMissionWithoutAStar) {
    struct Case {
        const char* name;
        bool clearStart;
        std::vector<std::array<int, 4>> stored; // level, stars, hard stars, challenge won
        std::vector<bool> blocked;
    } cases[] = {
        {"nothing stored", false, {}, {false, true, true}},
        {"first won", false, {{1, 2, 0, 0}}, {false, false, true}},
        {"hard stars open too", false, {{1, 0, 1, 0}}, {false, false, true}},
        {"a gap locks what follows", false, {{1, 3, 0, 0}, {3, 3, 0, 0}}, {false, false, true}},
        {"all won", false, {{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}}, {false, false, false}},
        {"challenge alone opens nothing", false, {{1, 0, 0, 1}}, {false, true, true}},
        {"fresh start ignores the records", true, {{1, 3, 0, 0}, {2, 3, 0, 0}}, {false, true, true}},
    };
    // Missions are open up to and including the first one without a star in either mode, so
    // mission 1 is open even with nothing stored. In the gap row mission 1 opens 2, but 2 has no
    // star, so 3 stays locked in spite of its own three. A won challenge is no star.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->DeleteAll();
        for (const auto& s : c.stored) Store(s[0], s[1], s[2], s[3] != 0);
        settings->SetInt(GameEvents::CLEAR_START, c.clearStart ? 1 : 0);
        MissionManager* m = MakeManager();
        ASSERT_EQ(m->missionItems.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m->missionItems[i]->IsBlock, c.blocked[i]) << "mission " << i + 1;
        if (c.clearStart) {
            settings.Crash();
            for (int level = 1; level <= 3; ++level)
                EXPECT_EQ(MissionManager::LoadMission(level)->Stars, 0) << "a fresh start stores a blank record of each";
        }
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(Scoring, AWinIsFlushedAndOpensTheNextMissionAtOnce) {
    settings->SetInt(GameEvents::CLEAR_START, 0);
    MissionManager* m = MakeManager();
    ASSERT_TRUE(m->missionItems[1]->IsBlock);
    m->SetMission(m->missionItems[0], MissionType::NORMAL);
    m->MissionComplete(10, 9);
    EXPECT_FALSE(m->missionItems[1]->IsBlock) << "the map shows the next mission open on return";
    // The crash comes before the manager is destroyed, so a flush during destruction cannot stand
    // in for the one in MissionComplete: the three stars checked below have to be in the store by
    // now.
    settings.Crash(); // killed right after the result
    engine::DestroyImmediate(m->gameObject());
    MissionManager* again = MakeManager();
    EXPECT_EQ(again->missionItems[0]->Stars, 3);
    EXPECT_FALSE(again->missionItems[1]->IsBlock);
    EXPECT_TRUE(again->missionItems[2]->IsBlock);
}

TEST_F(Scoring, AnUnreadableRecordIsLoggedAndReadFresh) {
    settings->SetInt(GameEvents::CLEAR_START, 0);
    Store(1, 3);
    // A number that does not parse, in a root that is not closed. The mission falls back to no
    // stars, but its lock is still worked out from the walk: mission 1's stars open it, and its
    // own lack of stars locks mission 3.
    settings->SetString("Field2_2", "<MissionItem><Stars>many</Stars>");
    MissionManager* m = MakeManager();
    ASSERT_EQ(m->missionItems.size(), 3u);
    EXPECT_EQ(m->missionItems[1]->Stars, 0);
    EXPECT_EQ(m->missionItems[1]->LevelKey, "Field2_2");
    EXPECT_FALSE(m->missionItems[1]->IsBlock) << "opened by the first mission's stars";
    EXPECT_TRUE(m->missionItems[2]->IsBlock);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Field2_2"), 1);
    EXPECT_EQ(settings->GetString("Field2_2"), "<MissionItem><Stars>many</Stars>") << "nothing stored is lost at load";
}

TEST_F(Scoring, AFailingResultListenerIsLoggedAfterThePayment) {
    settings->SetInt(GameEvents::CLEAR_START, 0);
    MissionManager* m = MakeManager();
    m->SetMission(m->missionItems[0], MissionType::NORMAL);
    const Messenger<int, int, int>::Handler boom{engine::DelegateKey{this, "boom"},
                                                 [](int, int, int) { throw std::runtime_error("result screen broke"); }};
    Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, boom);
    // The outer brackets keep the comma in the template arguments from splitting the macro's
    // argument.
    EXPECT_NO_THROW((Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, 10, 10, kQuiet)));
    // The messenger is static, so the throwing handler must not outlive this test.
    Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, boom);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "result screen broke"), 1);
    EXPECT_EQ(paid, (std::vector<std::string>{"gold 100", "crystals 30", "level_complite 3 100 30"}));
    EXPECT_EQ(MissionManager::LoadMission(1)->Stars, 3);
}

TEST_F(Scoring, ChoosingAMissionStoresItsStartKeys) {
    MissionManager* m = MakeManager();
    // Set after the manager exists: it keeps pointers to these missions and reads the soul counts
    // when a mission is chosen, not when its items are built.
    missions[1]->CountSoul = 12;
    missions[1]->CountSoulChallenge = 4;
    missions[1]->HaveChalange = true;
    struct Case {
        MissionType mode;
        int soul;
    } cases[] = {{MissionType::NORMAL, 12}, {MissionType::HARD, 12}, {MissionType::CHALIENGE, 4}};
    for (const Case& c : cases) {
        m->SetMission(m->missionItems[1], c.mode);
        EXPECT_EQ(m->MissionT, c.mode);
        EXPECT_EQ(m->selectMission, m->missionItems[1]);
        EXPECT_EQ(settings->GetInt(GameEvents::StartMissionLevel), 2);
        EXPECT_EQ(settings->GetInt(GameEvents::StartSoul), c.soul);
        EXPECT_EQ(m->lastChaliangeState, ChaliangeState::NonComplite);
    }
}

TEST_F(Scoring, ProgressCountersOverTheLiveRecords) {
    struct Case {
        std::vector<std::array<int, 3>> records; // stars, hard stars, challenge won
        int completed, hardCompleted, hardStars, goldOnLast, challenges;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0, 0, 0, 0, 0},
        {{{3, 0, 0}, {1, 2, 1}, {0, 0, 1}}, 2, 1, 2, 120, 2},
        {{{0, 3, 0}, {2, 1, 0}, {1, 0, 0}}, 3, 2, 4, 140, 0},
        {{{0, 0, 0}, {3, 3, 0}, {0, 0, 0}}, 1, 1, 3, 0, 0}, // the walk stops at the first record without a star
    };
    missions[1]->Gold = 120;
    missions[2]->Gold = 140;
    MissionManager* m = MakeManager();
    // Hard stars make a mission completed too: in the third row mission 1 has only those, and it
    // counts and lets the walk go on to mission 3's 140 gold. In the last row the counters still
    // find mission 2, but the walk for the gold ends at mission 1 and gives 0.
    for (const Case& c : cases) {
        // The live items are changed in place with nothing stored, so the counters, the static
        // ones included, must read the manager's list and not the settings.
        for (size_t i = 0; i < 3; ++i) {
            m->missionItems[i]->Stars = c.records[i][0];
            m->missionItems[i]->StarsInHardMode = c.records[i][1];
            m->missionItems[i]->CompliteChallenge = c.records[i][2] != 0;
        }
        EXPECT_EQ(m->GetCountMissionComplite(), c.completed);
        EXPECT_EQ(m->GetCountHardMissionComplite(), c.hardCompleted);
        EXPECT_EQ(MissionManager::CompletedHardMissionCount(), c.hardCompleted);
        EXPECT_EQ(m->GetCountStarsHardMissionComplite(), c.hardStars);
        EXPECT_EQ(m->GetGoldOnLastMissionComlite(), c.goldOnLast);
        EXPECT_EQ(MissionManager::CompletedChallengeCount(), c.challenges);
    }
}

TEST_F(Scoring, TheFirstMissionIsChosenWithItsStartData) {
    MissionManager* m = MakeManager();
    missions[0]->CountSoul = 7;
    missions[0]->StartEnergy = 150;
    // Set to something other than NORMAL, so that a reset by SetFirstMission would show.
    m->MissionT = MissionType::HARD;
    std::vector<std::string> sent;
    const Messenger<int, int>::Handler start{engine::DelegateKey{this, "start"}, [&](int soul, int energy) {
        sent.push_back(std::to_string(soul) + " " + std::to_string(energy));
    }};
    Messenger<int, int>::AddListener(GameEvents::SetMissionStartData, start);
    m->SetFirstMission();
    // The handler holds a reference to the local sent, so it has to go before the test returns.
    Messenger<int, int>::RemoveListener(GameEvents::SetMissionStartData, start);
    EXPECT_EQ(m->GetSelectMission(), m->missionItems[0]);
    EXPECT_EQ(sent, (std::vector<std::string>{"7 150"}));
    EXPECT_EQ(m->MissionT, MissionType::HARD) << "the mode is left as it was";
    // A mission is found by its level name alone, its item by the full key; an unknown key gives
    // null.
    EXPECT_EQ(m->GetMission("Field2"), missions[1].get());
    EXPECT_EQ(m->GetMissionItem("Field3_3"), m->missionItems[2]);
    EXPECT_EQ(m->GetMissionItem("Field4_4"), nullptr);
}

} // namespace
