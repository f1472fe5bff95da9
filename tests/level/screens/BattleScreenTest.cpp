// The battle screen through its own template and the UI test driver: the wave
// counter and next-wave button, speed and pause with their interplay, the side
// menu, the result opening, and the wave bar.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "level/WaveHpBar.h"
#include "core/DeveloperTools.h"
#include "engine/text/Localization.h"
#include "level/screens/ScreensKit.h"

using namespace game;
using screens_test::ScreensFixture;

namespace {

// The tests drive the screen from outside, by broadcasting game messages or clicking the objects
// at these paths, and then read back labels, sprites, colours and the game speed. A step after a
// click lets a change of speed take effect before it is read. Some state outlives a single call,
// such as the number of waves, the language and the developer flag, so the order inside a test
// matters. The wave bar has a fixture of its own, which feeds it waves and deaths as plain
// messages without any real battle.
constexpr const char* kNext = "BattleScreen/Hud/NextWave";
constexpr const char* kCounter = "BattleScreen/Hud/Counter";
constexpr const char* kSpeed = "BattleScreen/Hud/Speed";
constexpr const char* kPause = "BattleScreen/Hud/Pause";
constexpr const char* kToggle = "BattleScreen/Hud/MenuToggle";
constexpr const char* kMenu = "BattleScreen/Hud/Menu";

class BattleScreenTest : public ScreensFixture {};

TEST_F(BattleScreenTest, CounterAndNextWaveButtonFollowTheAvailability) {
    Messenger<int>::Broadcast(GameEvents::NumberOfWaves, 10, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(Find(kNext + std::string("/Caption"))->GetComponent<engine::UILabel>()->text, "NEXT\nWAVE");
    struct Case {
        bool available;
        int level;
        bool endless;
        const char* counter; // the counter's text, when shown
    };
    // Levels count from 0 and the counter from 1, so level 2 of 10 reads 3/10. Level 12 would be
    // 13 and is held at 10/10. Without a total just the wave is shown, so level 7 reads 8.
    const Case cases[] = {
        {false, 2, false, "WAVE\n3/10"}, {true, 3, false, nullptr}, {false, 12, false, "WAVE\n10/10"},
        {false, 7, true, "WAVE\n8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level));
        if (c.endless) {
            // A total of 0 means endless. It stays in force for later messages, so the endless
            // case has to be the last one in the table.
            Messenger<int>::Broadcast(GameEvents::NumberOfWaves, 0, MessengerMode::DONT_REQUIRE_LISTENER);
            Messenger<bool, int, int>::Broadcast(GameEvents::ForseWaveAvalebleStateChangeR, c.available, 99, c.level,
                                                 MessengerMode::DONT_REQUIRE_LISTENER);
        } else {
            Available(c.available, c.level);
        }
        EXPECT_EQ(Shown(kCounter), !c.available);
        EXPECT_EQ(Shown(kNext), c.available);
        if (c.counter) {
            EXPECT_EQ(Find(kCounter)->GetComponent<engine::UILabel>()->text, c.counter);
        }
    }
}

TEST_F(BattleScreenTest, CaptionsAreInUpperCaseInEveryShippedLanguage) {
    // The German and Russian rows hold letters outside ASCII, which an upper-casing that works
    // byte by byte would not turn.
    const struct {
        const char* language;
        const char* next;
        const char* counter;
    } cases[] = {
        {"de", "NÄCHSTE\nWELLE", "WELLE\n3/10"},
        {"es", "SIGUIENTE\nOLEADA", "OLEADA\n3/10"},
        {"ru", "СЛЕДУЮЩАЯ\nВОЛНА", "ВОЛНА\n3/10"},
    };
    Messenger<int>::Broadcast(GameEvents::NumberOfWaves, 10, MessengerMode::DONT_REQUIRE_LISTENER);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(engine::Localization::SetLanguage(c.language));
        // Awake is run again by hand so that the screen, already built, takes its captions from
        // the language just set.
        buttons->Awake();
        Available(false, 2);
        EXPECT_EQ(Find(kNext + std::string("/Caption"))->GetComponent<engine::UILabel>()->text, c.next);
        EXPECT_EQ(Find(kCounter)->GetComponent<engine::UILabel>()->text, c.counter);
    }
    // The language is shared by the whole process, so the tests that follow would otherwise find
    // Russian captions.
    engine::Localization::SetLanguage("en");
}

TEST_F(BattleScreenTest, TheNextWaveButtonSendsTheEarlySendOnlyWhileShown) {
    auto& sends = bus.Listen<>(GameEvents::NextWaveSendByUser);
    Available(false, 0);
    Click(kNext);
    EXPECT_TRUE(sends.empty()) << "a hidden button is not there to press";
    Available(true, 1);
    EXPECT_TRUE(Click(kNext));
    EXPECT_EQ(sends.size(), 1u);
}

TEST_F(BattleScreenTest, SpeedPauseAndResumeKeepEachOther) {
    auto& reloads = bus.Listen<>(GameEvents::ReloadMovement);
    auto* pauseSprite = buttons->pauseButtonSprite.get();
    auto* speedSprite = buttons->speedButtonSprite.get();
    // The speed goes up before the pause, so that the resume has something other than the normal 1
    // to bring back.
    Click(kSpeed);
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 2.0f);
    EXPECT_EQ(speedSprite->color, GameSceneButtons::ActiveColor());

    Click(kPause);
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_EQ(pauseSprite->color, GameSceneButtons::ActiveColor());
    Click(kSpeed);
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 0.0f) << "the speed button is refused while paused";
    // The flag survives both the pause and the refused click. Had that click switched it off, the
    // resume would lead to speed 1.
    EXPECT_TRUE(buttons->isSpeedUp);

    // A second of frames at speed 0 adds no game time, so the waiting re-route stays out. After
    // the resume 0.1 s is enough for it, and it comes just once.
    StepSeconds(1.0f);
    EXPECT_TRUE(reloads.empty()) << "the re-route waits for game time";
    Click(kPause);
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 2.0f) << "the resume brings back the speed before the pause";
    EXPECT_EQ(pauseSprite->color, engine::Color::white());
    StepSeconds(0.1f);
    EXPECT_EQ(reloads.size(), 1u);

    Click(kSpeed);
    Step(1);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_EQ(speedSprite->color, engine::Color::white());
}

TEST_F(BattleScreenTest, TheSideMenuFadesInRealTimeAndAQuickReopenStaysOpen) {
    // Paused first, because a fade that ran on game time would then never move.
    Click(kPause);
    Click(kToggle);
    auto* menu = Find(kMenu)->GetComponent<engine::UISprite>();
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_EQ(buttons->showMenuSprite->spriteName, GameSceneButtons::MenuUpSprite);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(menu->alpha(), 1.0f) << "the fade runs while the game is paused";

    Click(kToggle);
    EXPECT_EQ(buttons->showMenuSprite->spriteName, GameSceneButtons::MenuDownSprite);
    StepSeconds(0.1f);
    Click(kToggle); // open again before the hide has finished
    // Longer than the 0.4 s in which a hide is done, so a hide left over from the earlier click
    // would have closed the menu by now.
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(kMenu)) << "the earlier hide must not close the reopened menu";
    EXPECT_FLOAT_EQ(menu->alpha(), 1.0f);

    Click(kToggle);
    StepSeconds(0.4f);
    EXPECT_FALSE(Shown(kMenu));
}

TEST_F(BattleScreenTest, TheRatingPausesAndOpensTheResultAndTheBattleStaysPausedBehindIt) {
    // Sped up first, so the pause has to win over a speed of 2.
    Click(kSpeed);
    Step(1);
    EXPECT_FALSE(Shown("BattleScreen/Result"));
    LevelComplete(2, 100, 3);
    Step(1);
    EXPECT_TRUE(Shown("BattleScreen/Result"));
    EXPECT_TRUE(buttons->LevelComplete);
    EXPECT_EQ(buttons->stars, 2);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    // The result window covers the screen: the battle's buttons are out of reach ...
    Click(kSpeed);
    // Two clicks, since the second would be the resume: one alone could pass unnoticed as just
    // another pause.
    Click(kPause);
    Click(kPause);
    Step(2);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    // ... and called directly they leave the speed alone too.
    buttons->FastButtonClick();
    buttons->PauseButtonClick();
    buttons->PauseButtonClick();
    Step(2);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
}

TEST_F(BattleScreenTest, TheWinActionIsADeveloperTool) {
    auto& ends = bus.Listen<int, int>(GameEvents::EndGameEvent);
    buttons->MaxSoul = 12;
    buttons->Soul = 12;
    DeveloperTools::SetFlag(false);
    // The tools can be on even with the flag off, so the refusal is checked just where they really
    // are off.
    if (!DeveloperTools::Enabled()) {
        buttons->WinAction();
        EXPECT_TRUE(ends.empty());
    }
    DeveloperTools::SetFlag(true);
    buttons->WinAction();
    // Switched off before the ASSERT, which could leave the test early and take the flag into the
    // next one.
    DeveloperTools::SetFlag(false);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_tuple(12, 12));
}

// --- the wave bar

class WaveBarTest : public ScreensFixture {
protected:
    // Max health is the one value set, and it is what the unit's death takes off the bar.
    UnitBase* Unit(float maxHp) {
        engine::GameObject* go = Make("Unit");
        go->AddComponent<UnitTarget>()->SetMaxHP(maxHp);
        return go->AddComponent<UnitBase>();
    }
    static void Died(UnitBase* u) { Messenger<UnitBase*>::Broadcast(GameEvents::ObjectDieEnd, u); }
    float Fill() {
        // The bar needs a few frames to take over a new value, so the fill is not read straight
        // away.
        StepSeconds(0.2f);
        return bar->foreground->GetFillAmount();
    }
    void SetUp() override {
        // The base has to go first, as it creates the screen that the bar is looked up in.
        ScreensFixture::SetUp();
        bar = screenObject->GetComponentInChildren<WaveHpBar>();
        ASSERT_NE(bar, nullptr);
    }
    WaveHpBar* bar = nullptr;
};

// Worked through: 1000 - 700 leaves 300 of 1000, a fill of 0.3. A wave of 500 makes both current
// and max 800, so the bar is full again. 800 - 400 is half, and 400 - 900 = -500 shows as empty.
TEST_F(WaveBarTest, HealthLeftOverFromEarlierWavesStaysInTheBar) {
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    Messenger<float>::Broadcast(GameEvents::AddNewWave, 1000.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    Died(Unit(700));
    EXPECT_NEAR(Fill(), 0.3f, 1e-5);
    Messenger<float>::Broadcast(GameEvents::AddNewWave, 500.0f);
    EXPECT_FLOAT_EQ(bar->maxHp, 800.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    Died(Unit(400));
    EXPECT_NEAR(Fill(), 0.5f, 1e-5);
    // A split-off unit was never added; its death still lowers the bar, which stops at empty.
    Died(Unit(900));
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    // A death without a unit takes nothing off: the health stays at -500.
    Died(nullptr);
    EXPECT_FLOAT_EQ(bar->currentHp, -500.0f);
}

// No wave has set a max yet, so dividing by it would be dividing by zero. With 1 in its place -50
// / 1 lies below empty and the fill stops at 0, while currentHp keeps the -50.
TEST_F(WaveBarTest, ABarWithNothingSentDividesByOne) {
    Died(Unit(50));
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(bar->currentHp, -50.0f);
}

} // namespace
