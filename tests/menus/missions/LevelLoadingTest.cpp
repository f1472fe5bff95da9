// Loading a mission's battle scene behind the overlay, with its activation held
// until a set time after the scene is ready; a paused game is resumed first,
// and a level that cannot be loaded leaves the menu as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StatisticsManager.h"
#include "engine/loop/Time.h"
#include "engine/object/SceneManager.h"
#include "menus/MissionManager.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class LevelLoading : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        testing_support::UseGameContent(engine);
        db = DataAssetDatabase::Link();
        ASSERT_NE(db, nullptr);
        saved = db->MyMissions;
        mission.LevelName = "TestLevelStart";
        mission.Level = 1;
        // The registry and the manager both hold bare pointers to the fixture's own mission, so a
        // test may change its fields after set-up, and TearDown has to put the saved list back
        // before the mission is destroyed.
        db->MyMissions = {&mission};
        auto* go = Make("MissionManager");
        // Inactive while the component is added, so that listMission is filled before activation
        // lets the manager build missionItems from it; the tests use missionItems[0] straight
        // away.
        go->SetActive(false);
        manager = go->AddComponent<MissionManager>();
        manager->listMission = {&mission};
        go->SetActive(true);
        for (const char* name : {GameEvents::ShowLoadingView, GameEvents::HideLoadingView})
            Messenger<>::AddListener(name, {engine::DelegateKey{this, name}, [this, name] { heard.emplace_back(name); }});
    }
    void TearDown() override {
        // The key of owner and name identifies the listener, so the empty function here still
        // removes the one added in SetUp, which would otherwise write to a destroyed fixture.
        for (const char* name : {GameEvents::ShowLoadingView, GameEvents::HideLoadingView})
            Messenger<>::RemoveListener(name, {engine::DelegateKey{this, name}, [] {}});
        db->MyMissions = saved;
        MissionManager::Link.Reset();
    }
    std::string Active() { return engine.System<engine::SceneManager>().activeSceneName(); }

    DataAssetDatabase* db = nullptr;
    std::vector<Mission*> saved;
    Mission mission;
    MissionManager* manager = nullptr;
    std::vector<std::string> heard;
};

TEST_F(LevelLoading, TheSceneStartsOnlyAfterTheWaitAndAPausedGameResumes) {
    engine::Time::SetTimeScale(0);
    manager->SetMission(manager->missionItems[0], MissionType::NORMAL);
    const int played = StatisticsManager::GAMES_PLAYED();
    manager->StartLevel();
    EXPECT_EQ(StatisticsManager::GAMES_PLAYED(), played + 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"show_loading_view"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "resumed before the waits";
    // StartLevel returns before any scene change, so this is still the menu's scene.
    const std::string menu = Active();
    // Ready within a few frames, then held for the mission's 1.5 s.
    StepSeconds(1.4f);
    // 1.4 s is short of the 1.5 s hold, however fast the scene got ready; the further 0.4 s makes
    // 1.8 s, which leaves 0.3 s for the loading frames and the activation.
    EXPECT_EQ(Active(), menu);
    EXPECT_TRUE(manager->IsLoadingLevel());
    StepSeconds(0.4f);
    EXPECT_EQ(Active(), "TestLevelStart");
    EXPECT_FALSE(manager->IsLoadingLevel());
    ASSERT_TRUE(MissionManager::Link) << "the manager survives the load";
    EXPECT_EQ(MissionManager::Link->selectMission, manager->missionItems[0]);
}

TEST_F(LevelLoading, AMissingLevelIsLoggedAndTheOverlayLifted) {
    // Changed after the manager was activated; the logged name below shows that the load takes it
    // from the mission and not from a copy made in SetUp.
    mission.LevelName = "NoSuchLevel";
    manager->SetMission(manager->missionItems[0], MissionType::NORMAL);
    const std::string menu = Active();
    manager->StartLevel();
    StepSeconds(1.0f);
    EXPECT_EQ(Active(), menu);
    EXPECT_EQ(heard, (std::vector<std::string>{"show_loading_view", "hide_loading_view"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the level 'NoSuchLevel' cannot be loaded"), 1);
    EXPECT_FALSE(manager->IsLoadingLevel());
}

} // namespace
