/*
 * Checks how mission progress is written to the settings as XML records, read back, counted and
 * opened, along with two settings of the play services script. A test puts records under the key
 * made from level name and number, through Store or as raw text, then calls the manager's static
 * functions, which find the mission in the registry and read that key. The registry is shared
 * state, so SetUp cuts and extends it and TearDown restores it. Tests of the live list need a
 * manager component as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "engine/storage/XmlRecord.h"
#include "menus/MissionManager.h"
#include "menus/PlayGamesScript.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// The fixture keeps the registry's missions 1 and 2 (both on the test battle level) and adds
// 3 to 5 of its own; the registry's full list comes back afterwards.
class MissionRecords : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        db = DataAssetDatabase::Link();
        ASSERT_NE(db, nullptr);
        shipped = db->MyMissions;
        // After the cut to two, levels 3 to 5 land at indexes 2 to 4, which keeps a mission's
        // index at its level minus one; Store relies on that.
        db->MyMissions.resize(2);
        for (int level = 3; level <= 5; ++level) {
            auto m = std::make_unique<Mission>();
            m->LevelName = "Level" + std::to_string(level);
            m->Level = level;
            db->MyMissions.push_back(m.get());
            extra.push_back(std::move(m));
        }
    }
    void TearDown() override {
        // The registry must drop its pointers to the missions in extra before the fixture frees
        // them.
        db->MyMissions = shipped;
        MissionManager::Link.Reset();
    }
    // Writes a record straight to the settings, with no manager involved, under the same key
    // LoadMission reads; level starts at 1 and must not pass 5.
    void Store(int level, int stars, int hardStars = 0) {
        MissionItem item;
        item.LevelName = db->MyMissions[static_cast<size_t>(level - 1)]->LevelName;
        item.LevelKey = MissionManager::MissionKey(item.LevelName, level);
        item.Level = level;
        item.Stars = stars;
        item.StarsInHardMode = hardStars;
        item.IsBlock = false;
        settings->SetString(item.LevelKey, engine::WriteXmlRecord(item));
    }

    DataAssetDatabase* db = nullptr;
    std::vector<std::unique_ptr<Mission>> extra;
    std::vector<Mission*> shipped;
};

TEST_F(MissionRecords, RecordIsStoredAsXmlWithOneElementPerFieldInOrder) {
    MissionItem item;
    item.LevelName = "Level2";
    item.LevelKey = "Level2_2";
    item.Level = 2;
    item.Stars = 3;
    item.StarsInHardMode = 1;
    item.CompliteChallenge = true;
    item.IsBlock = false;
    const std::string xml = engine::WriteXmlRecord(item);
    const std::string body = "<LevelName>Level2</LevelName>\n  <LevelKey>Level2_2</LevelKey>\n  <Level>2</Level>\n"
                             "  <Stars>3</Stars>\n  <StarsInHardMode>1</StarsInHardMode>\n"
                             "  <CompliteChallenge>true</CompliteChallenge>\n  <IsBlock>false</IsBlock>\n"
                             "</MissionItem>";
    // rfind with position 0 can match only at the start, so this is a prefix test; the attributes
    // after the root's name are left open.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MissionItem ", 0), 0u) << xml;
    EXPECT_NE(xml.find(body), std::string::npos) << xml;

    settings->SetString("Level2_2", xml);
    auto back = MissionManager::LoadMission(2);
    EXPECT_EQ(back->LevelName, "Level2");
    EXPECT_EQ(back->LevelKey, "Level2_2");
    EXPECT_EQ(back->Stars, 3);
    EXPECT_EQ(back->StarsInHardMode, 1);
    EXPECT_TRUE(back->CompliteChallenge);
    EXPECT_FALSE(back->IsBlock) << "LoadMission returns the stored lock as it is";
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "LoadMission"), 1);
}

TEST_F(MissionRecords, MissingOrDamagedRecordLoadsBlank) {
    struct Case {
        const char* stored;
        int warnings;
    } cases[] = {{nullptr, 0}, {"<MissionItem><Stars>lots</Stars></MissionItem>", 1}, {"not xml", 1}};
    // An absent record is normal and raises no warning, while a number that does not parse or text
    // that is not XML raises one. All three rows give the same blank item: name, key and level of
    // the mission, no stars, locked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        log.Clear();
        settings->DeleteAll();
        if (c.stored) settings->SetString("Level1_1", c.stored);
        auto item = MissionManager::LoadMission(1);
        EXPECT_EQ(item->LevelName, "Level1");
        EXPECT_EQ(item->LevelKey, "Level1_1");
        EXPECT_EQ(item->Level, 1);
        EXPECT_EQ(item->Stars, 0);
        EXPECT_EQ(item->StarsInHardMode, 0);
        EXPECT_FALSE(item->CompliteChallenge);
        EXPECT_TRUE(item->IsBlock);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
        EXPECT_FALSE(settings->HasKey("Level1_1") && !c.stored) << "loading writes nothing";
    }
}

TEST_F(MissionRecords, ARecordThatCannotBeReadIsKeptAside) {
    // Well-formed XML is not enough: 4 stars is over the limit of 3 and -1 is under 0, so both
    // count as unreadable just like plain text.
    const std::string cases[] = {"not xml", "<MissionItem><Stars>4</Stars></MissionItem>",
                                 "<MissionItem><StarsInHardMode>-1</StarsInHardMode></MissionItem>"};
    const std::string key = MissionManager::MissionKey(db->MyMissions[0]->LevelName, 1);
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored);
        settings->DeleteAll();
        settings->SetString(key, stored);
        EXPECT_EQ(MissionManager::LoadMission(1)->Stars, 0);
        EXPECT_EQ(settings->GetString(key + "_unreadable"), stored);
    }
    settings->DeleteAll();
    // The key may also hold a number instead of text; it is kept aside in its text form.
    settings->SetInt(key, 3);
    EXPECT_EQ(MissionManager::LoadMission(1)->Stars, 0);
    EXPECT_EQ(settings->GetString(key + "_unreadable"), "3");
}

TEST_F(MissionRecords, CompletedMissionsCountStopsAtTheFirstGap) {
    EXPECT_EQ(MissionManager::CompletedMissionsCount(), 0);
    Store(1, 2);
    Store(2, 1);
    Store(4, 3); // mission 3 has no record: a gap
    EXPECT_EQ(MissionManager::CompletedMissionsCount(), 2);
    Store(3, 0, 3); // hard-mode stars alone do not count
    EXPECT_EQ(MissionManager::CompletedMissionsCount(), 2);
    // The gap closes here, so mission 4's older record counts at last: missions 1 to 5 now have a
    // normal star.
    Store(3, 1);
    Store(5, 1);
    EXPECT_EQ(MissionManager::CompletedMissionsCount(), 5) << "all missions, never more";
}

TEST_F(MissionRecords, LiveCountTakesAStarInEitherMode) {
    auto* go = Make("MissionManager");
    auto* manager = go->AddComponent<MissionManager>();
    // Three pairs hold a star in some mode: 2/0, 0/1 and 3/3. The starless first pair shows that
    // this count runs on past a gap, unlike CompletedMissionsCount.
    const int stars[][2] = {{0, 0}, {2, 0}, {0, 1}, {3, 3}, {0, 0}};
    for (auto& s : stars) {
        auto item = std::make_shared<MissionItem>();
        item->Stars = s[0];
        item->StarsInHardMode = s[1];
        manager->missionItems.push_back(item);
    }
    EXPECT_EQ(manager->GetCountMissionComplite(), 3);
}

TEST_F(MissionRecords, SetOpenMissionSGivesStarsLocksAndStoresEveryRecord) {
    Store(1, 1);
    Store(5, 2);
    auto* manager = Make("MissionManager")->AddComponent<MissionManager>();
    MissionManager::Link = manager;
    const int savesBefore = settings.saves();

    // The second argument is the first mission to rate, the first argument the last. Mission 1
    // lies before the range and keeps its one star, 2 and 3 get three, 4 opens as the next one to
    // play, and 5 loses its stored two stars and is locked.
    MissionManager::SetOpenMissionS(3, 2);
    const int stars[] = {1, 3, 3, 0, 0};
    const bool blocked[] = {false, false, false, false, true};
    ASSERT_EQ(manager->missionItems.size(), 5u);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        auto stored = MissionManager::LoadMission(level);
        EXPECT_EQ(stored->Stars, stars[level - 1]);
        EXPECT_EQ(stored->IsBlock, blocked[level - 1]);
        EXPECT_EQ(manager->missionItems[level - 1]->Stars, stars[level - 1]);
    }
    EXPECT_EQ(settings.saves(), savesBefore) << "a developer tool: no flush";

    // From mission 1: mission 1 is always three stars and open.
    MissionManager::SetOpenMissionS(0, 1);
    auto first = MissionManager::LoadMission(1);
    EXPECT_EQ(first->Stars, 3);
    EXPECT_FALSE(first->IsBlock);
    EXPECT_EQ(MissionManager::LoadMission(2)->Stars, 0);
    EXPECT_FALSE(MissionManager::LoadMission(2)->IsBlock);
    EXPECT_TRUE(MissionManager::LoadMission(3)->IsBlock);
}

TEST_F(MissionRecords, SpecialBuildSpotCheck) {
    struct Case {
        int startLevel; // 0: nothing stored
        int storedFlag; // -1: nothing stored
        int expected;   // -1: still nothing stored
    } cases[] = {
        {71, -1, 1}, {80, -1, 1}, {75, 0, 1}, {70, -1, -1}, {81, -1, -1}, {0, -1, -1}, {72, 5, 5},
    };
    // Start levels 71 to 80 write the flag as 1, also over a stored 0; 70 and 81 lie just outside
    // and write nothing. With 72 and a stored 5 the value stays, so a flag already set is not
    // overwritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startLevel);
        settings->DeleteAll();
        if (c.startLevel) settings->SetInt(GameEvents::StartMissionLevel, c.startLevel);
        if (c.storedFlag >= 0) settings->SetInt(GameEvents::DontUseSpesialDropArea, c.storedFlag);
        PlayGamesScript::CheckForUseDropArea();
        if (c.expected < 0) EXPECT_FALSE(settings->HasKey(GameEvents::DontUseSpesialDropArea));
        else EXPECT_EQ(settings->GetInt(GameEvents::DontUseSpesialDropArea), c.expected);
    }
}

TEST_F(MissionRecords, ServiceNamesAndTheSoulAchievementSetting) {
    EXPECT_STREQ(PlayGamesScript::INFINITY_TAG, "INFINIT_LEVEL_new");
    EXPECT_STREQ(PlayGamesScript::KillBuyLaser, "kill_buy_laser");
    EXPECT_EQ(PlayGamesScript::SoulHack(), "") << "the fixture's services name no achievements";
    // Used only for its construction, which puts the default build's services in place of the
    // fixture's for the static SoulHack; as a named object it lives to the end of the test.
    testing_support::FakeServices built(engine::BuildSettings::Load(engine::BuildSettings::DefaultFile()));
    EXPECT_EQ(PlayGamesScript::SoulHack(), "local.achievement.SoulHack");
}

} // namespace
