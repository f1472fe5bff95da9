// The autoplay playing the game as a player: a mission chosen through the
// menus' mission manager, won with its own strategy, its progress stored in
// the settings file; a battle cut short counts as unfinished; the tool's exit
// status says which.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/object/SceneManager.h"
#include "engine/loop/Engine.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "engine/storage/XmlRecord.h"
#include "menus/MissionItem.h"
#include "menus/MissionManager.h"
#include "support/TempDir.h"
#include "tools/tdautoplay/AutoplaySession.h"

namespace {

autoplay::AutoplayOptions Options(const testing_support::TempDir& dir) {
    autoplay::AutoplayOptions o;
    o.dataDir = dir.path().string();
    o.contentDir = TD_CONTENT_DIR;
    o.fast = true;
    o.seed = 3;
    return o;
}

TEST(AutoplaySession, WinsACampaignMissionThroughTheMenusAndStoresItsProgress) {
    testing_support::TempDir dir;
    std::string error;
    int stars = 0;
    const std::string key = game::MissionManager::MissionKey("Level5", 5);
    {
        auto session = autoplay::AutoplaySession::Open(Options(dir), stdout, error);
        ASSERT_TRUE(session) << error;
        ASSERT_GE(session->MissionCount(), 5);

        const autoplay::MissionRun run = session->PlayMission(5, game::MissionType::NORMAL, 1200);
        ASSERT_TRUE(run.error.empty()) << run.error;
        const autoplay::BattleResult& b = run.battle;
        EXPECT_EQ(b.scene, "Level5");
        ASSERT_TRUE(b.finished);
        EXPECT_GT(b.stars, 0);
        EXPECT_GT(b.souls, 0);
        EXPECT_EQ(b.maxSouls, 10);
        EXPECT_GT(b.gold, 0);
        EXPECT_GT(b.builds, 2);
        EXPECT_GT(b.levelUps, 2);
        EXPECT_EQ(b.skills, 1);
        EXPECT_EQ(b.wavesSent, b.waveCount);
        EXPECT_GT(b.frames, 0);
        EXPECT_GT(b.gameSeconds, 30);
        stars = b.stars;
        // Back at the menu, with the record as the menu reads it.
        ASSERT_TRUE(game::MissionManager::Link);
        EXPECT_EQ(session->engine().System<engine::SceneManager>().activeSceneName(), "MainMenuScene");
        EXPECT_EQ(game::MissionManager::LoadMission(5)->Stars, stars);

        EXPECT_EQ(session->PlayMission(99, game::MissionType::NORMAL, 10).error,
                  "there is no mission 99 (the campaign has " + std::to_string(session->MissionCount()) + ")");

        // Twenty game seconds are not a battle: it stays unfinished.
        const autoplay::MissionRun cut = session->PlayMission(5, game::MissionType::NORMAL, 20);
        EXPECT_TRUE(cut.error.empty()) << cut.error;
        EXPECT_FALSE(cut.battle.finished);
        EXPECT_GE(cut.battle.gameSeconds, 20);
    }
    // What a later start reads.
    engine::SqliteSettingsStore store(dir.path() / "settings.sqlite3");
    const engine::SettingsMap stored = store.Load();
    ASSERT_TRUE(stored.count(key)) << key;
    const auto item = engine::ReadXmlRecord<game::MissionItem>(std::get<std::string>(stored.at(key)));
    EXPECT_EQ(item.Stars, stars);
}

TEST(AutoplayTool, ExitStatusSaysWhetherTheBattleFinished) {
    testing_support::TempDir dir;
    const std::string bin = TD_AUTOPLAY_BIN;
    const std::string quiet = " >/dev/null 2>&1";
    auto run = [&](const std::string& args) {
        const int s = std::system((bin + " --data-dir " + dir.path().string() + " " + args + quiet).c_str());
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    };
    EXPECT_EQ(run("--mode easy"), 2);
    EXPECT_EQ(run("--mission 500"), 2);
    EXPECT_EQ(run("--mission 1 --limit 5 --fast"), 1);
}

} // namespace
