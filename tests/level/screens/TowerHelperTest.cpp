// Battle hints over the battle screen: when they show, the pause they hold,
// the minimum time in real seconds, the speed they give back (each showing its
// own), two hints side by side, and a hint closed under the result screen.
#include <gtest/gtest.h>

#include "level/TowerHelper.h"
#include "level/screens/ScreensKit.h"

using namespace game;
using screens_test::ScreensFixture;

namespace {

// Adds hints on top of the battle screen. A hint's name is also the root of its click path, so
// hints living side by side in one test need different names.
class TowerHelperTest : public ScreensFixture {
protected:
    // A hint from its template, at the start (wave 0) or at a wave with a delay.
    TowerHelper* Hint(const char* name, int wave = 0, float delay = 0, float minTime = 2) {
        engine::GameObject* tpl = engine.System<engine::Content>().LoadTemplate("UI/TowerHelper");
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return nullptr;
        // The instance is created and its fields are written within one batch that closes before
        // the first frame, so the hint starts with the test's values and not with those of the
        // template.
        engine.world().BeginBatch();
        engine::GameObject* go = engine::Instantiate(*tpl);
        go->name = name;
        auto* hint = go->GetComponent<TowerHelper>();
        // Wave 0 stands for the start, so a hint made here is either a start hint or a wave hint,
        // not both.
        hint->showOnStart = wave == 0;
        hint->waveToShow = wave;
        hint->delayBeforeShowInSec = delay;
        hint->minTimeToShow = minTime;
        engine.world().EndBatch();
        Step(1);
        return hint;
    }
    static void LoadingLifted() {
        Messenger<>::Broadcast(GameEvents::HideLoadingView, MessengerMode::DONT_REQUIRE_LISTENER);
    }
    static void WaveStarts(int number) {
        Messenger<int, bool>::Broadcast(GameEvents::WaveStart, number, false, MessengerMode::DONT_REQUIRE_LISTENER);
    }
    // The request goes over the bus and not straight to the engine's clock, so the speed a test
    // reads back has passed through the game's own handling.
    void SetSpeed(float s) {
        Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, s);
        Step(1);
    }
    bool Up(const TowerHelper* h) const { return h->panel->activeInHierarchy(); }
    bool Close(const std::string& name) { return Click(name + "/Panel/Dim"); }
};

TEST_F(TowerHelperTest, AStartHintHoldsThePauseUntilItsMinimumRealTimeHasPassed) {
    TowerHelper* hint = Hint("Start");
    EXPECT_FALSE(Up(hint));
    LoadingLifted();
    Step(1);
    EXPECT_TRUE(Up(hint));
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    // The game stands still at scale 0, so only real time counts here. The first click comes after
    // about 1 s of the 2 s minimum and is refused; the second comes after 1.0 + 1.05 = 2.05 s and
    // closes the hint.
    StepSeconds(1.0f);
    EXPECT_TRUE(Close("Start"));
    EXPECT_TRUE(Up(hint)) << "a click before the minimum time is refused";
    StepSeconds(1.05f);
    Close("Start");
    Step(1);
    EXPECT_FALSE(Up(hint));
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
}

TEST_F(TowerHelperTest, AWaveHintShowsItsDelayOfGameTimeAfterItsWave) {
    TowerHelper* hint = Hint("Wave3", 3, 4.0f);
    WaveStarts(2);
    // Waiting 5 s, longer than the 4 s delay, shows that wave 2 did not start the countdown. After
    // wave 3 the checks lie on both sides of the delay, at 3.9 s and 4.1 s.
    StepSeconds(5.0f);
    EXPECT_FALSE(Up(hint));
    WaveStarts(3);
    StepSeconds(3.9f);
    EXPECT_FALSE(Up(hint));
    StepSeconds(0.2f);
    EXPECT_TRUE(Up(hint));
}

TEST_F(TowerHelperTest, EachShowingGivesBackTheSpeedItInterrupted) {
    TowerHelper* hint = Hint("Wave1", 1, 0, 0);
    // At double speed the hint gives back double speed; shown again at normal speed, normal speed.
    const float speeds[] = {2.0f, 1.0f, 2.0f};
    // The third round returns to 2 after a round at 1, so a speed kept from an earlier showing
    // would be caught in either direction.
    for (float s : speeds) {
        SCOPED_TRACE(s);
        SetSpeed(s);
        WaveStarts(1);
        Step(2);
        ASSERT_TRUE(Up(hint));
        EXPECT_FLOAT_EQ(Speed(), 0.0f);
        Close("Wave1");
        Step(1);
        EXPECT_FALSE(Up(hint));
        EXPECT_FLOAT_EQ(Speed(), s);
    }
}

TEST_F(TowerHelperTest, AHintCoversTheBattleScreenSoItsSpeedButtonCannotRestartTheGame) {
    // The 5 s minimum keeps the hint up even if it receives the click meant for the speed button.
    TowerHelper* hint = Hint("Start", 0, 0, 5);
    LoadingLifted();
    Step(1);
    ASSERT_TRUE(Up(hint));
    Click("BattleScreen/Hud/Speed");
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(buttons->isSpeedUp);
}

TEST_F(TowerHelperTest, TwoHintsEachGiveBackTheSpeedTheyRemembered) {
    TowerHelper* start = Hint("Start", 0, 0, 0);
    // Both hints are created at speed 1, but this one appears at speed 2 and has to give back 2:
    // the speed is remembered on showing, not on creation.
    TowerHelper* wave = Hint("Wave2", 2, 0, 0);
    LoadingLifted();
    Step(1);
    Close("Start");
    Step(1);
    EXPECT_FALSE(Up(start));
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    SetSpeed(2);
    WaveStarts(2);
    Step(1);
    EXPECT_TRUE(Up(wave));
    Close("Wave2");
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 2.0f);
}

TEST_F(TowerHelperTest, AHintClosedUnderTheResultScreenLeavesTheBattlePaused) {
    TowerHelper* hint = Hint("Start", 0, 0, 0);
    LoadingLifted();
    Step(1);
    ASSERT_TRUE(Up(hint));
    LevelComplete(3, 100, 1);
    Step(1);
    ASSERT_TRUE(Shown("BattleScreen/Result"));
    Close("Start");
    EXPECT_TRUE(Up(hint)) << "the result window is in front of the hint and takes the click";
    // The window blocks the click, so the hint is closed by a direct call. It appeared at speed 1,
    // and giving that back now would start the battle behind the result.
    hint->Click();
    Step(2);
    EXPECT_FALSE(Up(hint));
    EXPECT_FLOAT_EQ(Speed(), 0.0f) << "the game must not run behind the result screen";
}

} // namespace
