// The main road of the game, headless: the loader, the menu's mission map, a
// mission chosen with the mouse in the mission window and played to its
// result, the reward paid and the record saved, and the way back to the map
// through the gifts of the win, with the stars and the next mission open; and
// a run killed right after the result, whose progress a fresh start reads back.
// The first two missions are played on the test battle with its preset towers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "battle/TowerBase.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITestDriver.h"
#include "menus/MissionItemViewNew.h"
#include "menus/MissionManager.h"
#include "menus/MissionWindow.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "support/TempDir.h"

using namespace game;

namespace {

// Every event of the road that the test pins, in the order heard.
struct RoadRecorder {
    std::vector<std::string> events;
    std::vector<std::string> scenes;

    void Subscribe(bool add) {
        Listen<int, bool>(add, GameEvents::WaveStart, "wave_start", [this](int n, bool last) {
            events.push_back("new_wave_start " + std::to_string(n) + (last ? " last" : ""));
        });
        Listen<int, bool>(add, GameEvents::WaveComplete, "wave_complete", [this](int n, bool last) {
            events.push_back("new_wave_complite " + std::to_string(n) + (last ? " last" : ""));
        });
        Listen<>(add, GameEvents::WAVE_CLEAR, "clear", [this] { events.push_back("wave_is_clear"); });
        Listen<>(add, GameEvents::SoulLost, "soul", [this] { events.push_back("SoulLost"); });
        Listen<int, int>(add, GameEvents::EndGameEvent, "end", [this](int max, int kept) {
            events.push_back("end_game_event " + std::to_string(max) + " " + std::to_string(kept));
        });
        Listen<int, int, int>(add, GameEvents::LevelComplete, "done", [this](int s, int g, int c) {
            events.push_back("level_complite " + std::to_string(s) + " " + std::to_string(g) + " " + std::to_string(c));
        });
    }
    template <class... A, class F> void Listen(bool add, const char* name, const char* key, F f) {
        const engine::Delegate<void(A...)> h{engine::DelegateKey{this, key}, f};
        if (add) Messenger<A...>::AddListener(name, h);
        else Messenger<A...>::RemoveListener(name, h);
    }
};

class BattleRoad : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "Loader"));
        // Missions 1 and 2 on the test battle; a returning player, so the map opens first.
        DataAssetDatabase* db = DataAssetDatabase::Link();
        ASSERT_NE(db, nullptr);
        for (size_t i = 0; i < 2; ++i) {
            savedNames.push_back(db->MyMissions[i]->LevelName);
            db->MyMissions[i]->LevelName = "TestLevelBattle";
        }
        SeenTheOpening();
        auto& scenes = engine.System<engine::SceneManager>();
        scenes.sceneLoaded.Add({engine::DelegateKey{this, "scene"},
                                [this](std::string name, engine::LoadSceneMode) { road.scenes.push_back(name); }});
        road.Subscribe(true);
    }
    void TearDown() override {
        road.Subscribe(false);
        DataAssetDatabase* db = DataAssetDatabase::Link();
        for (size_t i = 0; i < savedNames.size(); ++i) db->MyMissions[i]->LevelName = savedNames[i];
    }
    // The opening queue of a fresh game was shown in an earlier run.
    static void SeenTheOpening() { engine::Settings::Current().SetInt(GameEvents::LevelGiftGotten, 0); }
    static constexpr const char* kNode = "MenuUI/MissionPanel/Pack1/Node";
    // Taps through the gift queue until the map is back.
    void TapThroughGifts(std::vector<std::string>* seen = nullptr) {
        engine::UITestDriver mouse(engine);
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* panel = mouse.FindObject("MenuUI/GiftPanel");
            ASSERT_NE(panel, nullptr);
            if (!panel->activeSelf()) return;
            bool tapped = false;
            for (const char* part : {"StartMessage", "UpdateMessage", "Plot", "Gift", "Help"}) {
                engine::GameObject* go = mouse.FindObject(std::string("MenuUI/GiftPanel/") + part);
                if (!go || !go->activeInHierarchy()) continue;
                if (seen) seen->push_back(part);
                ASSERT_TRUE(mouse.Click(std::string("MenuUI/GiftPanel/") + part));
                tapped = true;
                break;
            }
            ASSERT_TRUE(tapped) << "a gift panel without a pop-up";
            Step(2);
        }
        FAIL() << "the gift queue never ended";
    }
    // What node n of the map shows: "locked", or its stars ("*" won, "o" not).
    std::string NodeLook(int n) {
        engine::UITestDriver mouse(engine);
        auto* node = mouse.FindObject(kNode + std::to_string(n))->GetComponent<MissionItemViewNew>();
        if (node->close->activeSelf()) return "locked";
        std::string s;
        for (const auto& star : node->stars) s += star->spriteName == MissionWindow::WhiteStar ? "*" : "o";
        return s;
    }
    std::vector<std::string> savedNames;

    std::string Active() { return engine.System<engine::SceneManager>().activeSceneName(); }
    // Steps until `done` holds, at most `seconds` of real time; false when it never held.
    template <class F> bool StepUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    // The loader, then the menu with its mission list, then a tap on the first mission, played to
    // its result; `unguarded` switches the level's towers off as soon as they stand.
    void PlayFirstMission(bool unguarded = false) {
        ASSERT_TRUE(StepUntil([&] { return Active() == "MainMenuScene"; }, 3.5f));
        Step(2);
        engine::UITestDriver mouse(engine);
        ASSERT_TRUE(mouse.Click(std::string(kNode) + "1"));
        Step(2);
        ASSERT_TRUE(mouse.FindObject("MenuUI/MissionWindow")->activeSelf()) << "the tap opens the mission window";
        ASSERT_TRUE(mouse.Click("MenuUI/MissionWindow/Start"));
        ASSERT_TRUE(StepUntil([&] { return Active() == "TestLevelBattle"; }, 5.0f));
        if (unguarded) {
            Step(1);
            for (TowerBase* tower : engine::FindObjectsOfType<TowerBase>()) tower->gameObject()->SetActive(false);
        }
        ASSERT_TRUE(StepUntil([&] { return !road.events.empty() && road.events.back().rfind("level_complite", 0) == 0; }, 90.0f))
            << "no result; heard so far: " << road.events.size();
    }

    RoadRecorder road;
};

TEST_F(BattleRoad, ALockedMissionRefusesTheTap) {
    ASSERT_TRUE(StepUntil([&] { return Active() == "MainMenuScene"; }, 3.5f));
    Step(2);
    engine::UITestDriver mouse(engine);
    EXPECT_EQ(NodeLook(2), "locked");
    ASSERT_TRUE(mouse.Click(std::string(kNode) + "2"));
    Step(240);
    EXPECT_FALSE(mouse.FindObject("MenuUI/MissionWindow")->activeSelf());
    EXPECT_EQ(Active(), "MainMenuScene");
    EXPECT_FALSE(MissionManager::Link->selectMission);
    EXPECT_FALSE(engine::GameObject::Find("LoadingView")) << "the overlay stays hidden";
}

TEST_F(BattleRoad, FromTheMenusChoiceThroughTheBattleBackToTheMenu) {
    PlayFirstMission();
    const std::vector<std::string> expected = {
        "new_wave_start 1",      "new_wave_complite 1", "wave_is_clear",      "new_wave_start 2 last",
        "new_wave_complite 2 last", "wave_is_clear",    "end_game_event 10 10", "level_complite 3 100 30"};
    EXPECT_EQ(road.events, expected);
    EXPECT_EQ(InventoryHolder::Link->Gold(), 100);
    EXPECT_EQ(InventoryHolder::Link->Crystals(), 30);

    // Back to the menu after the pause: the win's gifts and story, then the map with the
    // mission's stars and the next one open.
    ASSERT_TRUE(StepUntil([&] { return Active() == "MainMenuScene"; }, 6.0f));
    Step(2);
    EXPECT_EQ(road.scenes, (std::vector<std::string>{"MainMenuScene", "TestLevelBattle", "MainMenuScene"}));
    ASSERT_TRUE(MissionManager::Link);
    EXPECT_EQ(MissionManager::Link->missionItems[0]->Stars, 3);
    EXPECT_FALSE(MissionManager::Link->missionItems[1]->IsBlock);
    std::vector<std::string> popups;
    TapThroughGifts(&popups);
    EXPECT_EQ(popups, (std::vector<std::string>{"Plot", "Plot", "Gift", "Gift", "Help"}));
    EXPECT_EQ(NodeLook(1), "***");
    EXPECT_EQ(NodeLook(2), "ooo");
    EXPECT_EQ(NodeLook(3), "locked");
    // The next mission can be chosen with the mouse.
    engine::UITestDriver mouse(engine);
    ASSERT_TRUE(mouse.Click(std::string(kNode) + "2"));
    Step(2);
    EXPECT_TRUE(mouse.FindObject("MenuUI/MissionWindow")->activeSelf());
    EXPECT_EQ(MissionManager::Link->selectMission, MissionManager::Link->missionItems[1]);
    EXPECT_EQ(road.events.size(), expected.size()) << "nothing further after the result";
}

TEST_F(BattleRoad, EveryCarrierEscapingCostsItsSoulAndTheStars) {
    PlayFirstMission(/*unguarded=*/true);
    std::vector<std::string> expected = {"new_wave_start 1", "new_wave_complite 1", "new_wave_start 2 last",
                                         "new_wave_complite 2 last"};
    // All seven units reach the core, take a soul each and carry it out through the exit.
    expected.insert(expected.end(), 7, "SoulLost");
    expected.insert(expected.end(), {"wave_is_clear", "end_game_event 10 3", "level_complite 1 33 10"});
    EXPECT_EQ(road.events, expected);
    EXPECT_EQ(InventoryHolder::Link->Gold(), 33);
    EXPECT_EQ(InventoryHolder::Link->Crystals(), 10);
    ASSERT_TRUE(StepUntil([&] { return Active() == "MainMenuScene"; }, 6.0f));
    Step(2);
    EXPECT_EQ(MissionManager::Link->missionItems[0]->Stars, 1);
    EXPECT_FALSE(MissionManager::Link->missionItems[1]->IsBlock) << "one star opens the next mission";
    TapThroughGifts();
    EXPECT_EQ(NodeLook(1), "*oo");
    EXPECT_EQ(NodeLook(2), "ooo");
}

// Killed right after the result: the mission record, its stars and the opened next mission
// were flushed with the result, and a fresh start of the game reads them back.
TEST_F(BattleRoad, ARunKilledRightAfterTheResultKeepsItsProgress) {
    testing_support::TempDir dir;
    const auto file = dir / "settings.sqlite3";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto stored = engine::Settings::OpenFile(file);
        SeenTheOpening();
        Messenger<int, int, int>::AddListener(GameEvents::LevelComplete,
                                              {engine::DelegateKey{this, "kill"}, [](int, int, int) { raise(SIGKILL); }});
        PlayFirstMission();
        _exit(3); // never reached: the result kills the run
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    auto stored = engine::Settings::OpenFile(file);
    auto record = MissionManager::LoadMission(1);
    EXPECT_EQ(record->Stars, 3);
    EXPECT_EQ(stored->GetInt(GameEvents::CLEAR_START, 1), 0) << "the next start is not a fresh one";

    // A fresh start of the game over the same file.
    road.events.clear();
    ASSERT_TRUE(StepUntil([&] { return Active() == "MainMenuScene"; }, 3.5f));
    Step(2);
    ASSERT_TRUE(MissionManager::Link);
    ASSERT_EQ(MissionManager::Link->missionItems.size(), 10u);
    EXPECT_EQ(MissionManager::Link->missionItems[0]->Stars, 3);
    EXPECT_FALSE(MissionManager::Link->missionItems[1]->IsBlock);
    EXPECT_EQ(InventoryHolder::Link->Gold(), 100);
    EXPECT_EQ(InventoryHolder::Link->Crystals(), 30);
}

} // namespace
