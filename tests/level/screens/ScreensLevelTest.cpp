// The screens over a running battle in their test level: the battle screen
// follows the waves and the energy, and its menu's restart loads the battle
// again, all through the UI test driver.
#include <gtest/gtest.h>

#include "engine/object/SceneManager.h"
#include "level/DoubleDamage.h"
#include "level/EnergyGenerator.h"
#include "level/screens/ScreensKit.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// Loads a whole scene where ScreensFixture instantiates a single template, so the waves, the
// energy and scene changes are the real ones. The tap belongs to the fixture and not to the scene,
// so what it has counted survives a restart.
class ScreensLevelTest : public testing_support::EngineFixture {
protected:
    ScreensLevelTest() : driver(engine) {}
    void SetUp() override {
        ExecuteOnMainThread::Clear();
        engine::Screen::SetResolution(1280, 720);
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelScreens"));
        Step(1);
    }
    // A path that finds nothing gives a text no label is expected to hold, so a comparison fails
    // with a readable message and not with a crash.
    std::string Text(const std::string& path) {
        engine::GameObject* go = driver.FindObject(path);
        return go ? go->GetComponent<engine::UILabel>()->text : "<none>";
    }
    bool Shown(const std::string& path) {
        engine::GameObject* go = driver.FindObject(path);
        return go && go->activeInHierarchy();
    }
    screens_test::BusTap bus;
    engine::UITestDriver driver;
};

TEST_F(ScreensLevelTest, TheBattleScreenFollowsTheBattle) {
    EXPECT_EQ(Text("BattleScreen/Hud/Energy/Value"), "120");
    EXPECT_TRUE(Shown("BattleScreen/Hud/NextWave")) << "the first wave may be sent early";
    EXPECT_TRUE(Shown("BattleScreen/Hud/PreWaveBar"));
    // Sending the first wave early uses up the offer, so the button hides and the counter goes
    // from waiting to wave 1 of 3.
    driver.Click("BattleScreen/Hud/NextWave");
    Step(2);
    EXPECT_FALSE(Shown("BattleScreen/Hud/NextWave"));
    EXPECT_EQ(Text("BattleScreen/Hud/Counter"), "WAVE\n1/3");
    StepSeconds(3.0f);
    EXPECT_GT(driver.FindObject("BattleScreen/Hud/WaveBar/Fill")->GetComponent<engine::UITexture>()->GetFillAmount(),
              0.9f);
}

TEST_F(ScreensLevelTest, RestartFromTheSideMenuLoadsTheBattleAgain) {
    auto& loading = bus.Listen<>(GameEvents::ShowLoadingView);
    // The reloaded scene has a screen under the same path, so the path alone cannot tell old from
    // new. The reference follows this one object and turns false once it is destroyed.
    engine::Ref<engine::GameObject> before(driver.FindObject("BattleScreen"));
    driver.Click("BattleScreen/Hud/MenuToggle");
    Step(1);
    // The menu needs a moment to open before its buttons can be clicked.
    StepSeconds(0.4f);
    ASSERT_TRUE(Shown("BattleScreen/Hud/Menu"));
    driver.Click("BattleScreen/Hud/Menu/Restart");
    Step(1);
    EXPECT_EQ(loading.size(), 1u);
    // Loading takes an unknown number of frames, so the loop stops as soon as the old screen is
    // gone and gives up after 120; the check after it then reports the timeout.
    for (int i = 0; i < 120 && before; ++i) Step(1);
    EXPECT_FALSE(before) << "the old battle is gone";
    Step(2);
    EXPECT_NE(driver.FindObject("BattleScreen"), nullptr);
    EXPECT_EQ(engine.System<engine::SceneManager>().activeSceneName(), "TestLevelScreens");
}

TEST_F(ScreensLevelTest, TheMainMenuButtonCoversTheScreenAndAsksForTheMenuScene) {
    auto& loading = bus.Listen<>(GameEvents::ShowLoadingView);
    driver.Click("BattleScreen/Hud/MenuToggle");
    Step(1);
    StepSeconds(0.4f);
    driver.Click("BattleScreen/Hud/Menu/MainMenu");
    Step(1);
    EXPECT_EQ(loading.size(), 1u);
    // Waits for the scene name itself, at most 240 frames, since here no new battle screen will
    // appear to look for.
    for (int i = 0; i < 240 && engine.System<engine::SceneManager>().activeSceneName() != "MainMenuScene"; ++i) Step(1);
    EXPECT_EQ(engine.System<engine::SceneManager>().activeSceneName(), "MainMenuScene");
    EXPECT_EQ(driver.FindObject("BattleScreen"), nullptr);
}

TEST_F(ScreensLevelTest, TheSkillButtonStartsTheSkill) {
    // The component sits on the parent object, while the click below goes to its child icon.
    auto* skill = driver.FindObject("BattleScreen/Hud/Skill")->GetComponent<DoubleDamage>();
    ASSERT_EQ(skill->state(), SkillState::Ready);
    driver.Click("BattleScreen/Hud/Skill/Icon");
    Step(1);
    EXPECT_EQ(skill->state(), SkillState::Running);
}

TEST_F(ScreensLevelTest, TheResultWindowsOwnButtonsRestartAndLeave) {
    auto& loading = bus.Listen<>(GameEvents::ShowLoadingView);
    // The result is announced directly, so no battle has to be played to its end to bring up the
    // window.
    Messenger<int, int, int>::Broadcast(GameEvents::LevelComplete, 1, 30, 0, MessengerMode::DONT_REQUIRE_LISTENER);
    Step(1);
    ASSERT_TRUE(Shown("BattleScreen/Result"));
    engine::Ref<engine::GameObject> before(driver.FindObject("BattleScreen"));
    driver.Click("BattleScreen/Result/Restart");
    Step(1);
    EXPECT_EQ(loading.size(), 1u);
    for (int i = 0; i < 120 && before; ++i) Step(1);
    EXPECT_FALSE(before) << "the restart replaced the battle";
    Step(2);
    EXPECT_FALSE(Shown("BattleScreen/Result")) << "the new battle starts without a result";
    // The result window holds the game at speed 0, so a restart that failed to reset the scale
    // would leave the new battle frozen.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "and runs";

    // This second result has to reach the window of the reloaded scene, which shows that its
    // listeners are connected again. The tap goes on counting, hence 2 loading requests below.
    Messenger<int, int, int>::Broadcast(GameEvents::LevelComplete, 1, 30, 0, MessengerMode::DONT_REQUIRE_LISTENER);
    Step(1);
    ASSERT_TRUE(Shown("BattleScreen/Result"));
    driver.Click("BattleScreen/Result/Menu");
    Step(1);
    EXPECT_EQ(loading.size(), 2u);
    for (int i = 0; i < 240 && engine.System<engine::SceneManager>().activeSceneName() != "MainMenuScene"; ++i) Step(1);
    EXPECT_EQ(engine.System<engine::SceneManager>().activeSceneName(), "MainMenuScene");
}

} // namespace
