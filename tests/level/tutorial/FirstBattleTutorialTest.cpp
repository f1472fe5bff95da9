// The first level played headless by a new player who follows its hints: the
// opening bubbles, the spot tap, the build panel and its hint, the first
// tower, and on to the battle's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/levels/LevelPlayKit.h"
#include "menus/TutorialPresenter.h"
#include "support/TutorialKit.h"

namespace {

using level_play::Move;
using testing_support::BubbleTexts;
using testing_support::Texts;

class FirstBattleTutorialTest : public level_play::LevelPlayKit {
protected:
    void TearDown() override {
        LevelPlayKit::TearDown();
        game::TutorialPresenter::Link.Reset();
    }
    // Every bubble is on the 1280 x 720 screen, where the player can read it.
    void ExpectBubblesOnScreen() {
        for (game::MyTooltip* b : testing_support::Bubbles()) {
            SCOPED_TRACE(b->text->text);
            EXPECT_LE(std::abs(b->pos.x), 640.0f);
            EXPECT_LE(std::abs(b->pos.y), 360.0f);
        }
    }
    bool Showing(const char* key) {
        auto texts = BubbleTexts();
        return std::find(texts.begin(), texts.end(), engine::Localization::Get(key)) != texts.end();
    }
};

TEST_F(FirstBattleTutorialTest, NewPlayerFollowsTheHintsToAWonBattle) {
    // The presenter comes with the menu and outlives its scene.
    ASSERT_NE(testing_support::MakeTutorialPresenter(engine), nullptr);
    Load("Level1");
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/first_battle_drop_zone", "tooltip/first_battle_core",
                                    "tooltip/first_battle_entrance", "tooltip/first_battle_energy"}));
    ExpectBubblesOnScreen();

    // The hint asks for a spot: tap it, and the build panel brings its own hint.
    ASSERT_TRUE(driver.Click("DropAreas/Spot2"));
    StepSeconds(0.5f);
    EXPECT_FALSE(Showing("tooltip/first_battle_drop_zone"));
    EXPECT_TRUE(Showing("tooltip/first_battle_build"));
    ExpectBubblesOnScreen();

    ASSERT_TRUE(driver.Click(std::string(kPanel) + "/TowersPack/Card0"));
    StepSeconds(0.5f);
    ASSERT_NE(TowerOn("Spot2"), nullptr);
    EXPECT_FALSE(Showing("tooltip/first_battle_build"));
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/first_battle_core", "tooltip/first_battle_entrance",
                                    "tooltip/first_battle_energy"}));

    level_play::Outcome o = Play({{Move::Build, 1, "Spot3", 0}, {Move::Up, 20, "Spot2"}, {Move::Build, 30, "Spot1", 0},
                                  {Move::Up, 66, "Spot3"}},
                                 240);
    EXPECT_TRUE(o.failedMoves.empty()) << testing::PrintToString(o.failedMoves);
    ASSERT_TRUE(o.ended) << o.seconds << " s";
    EXPECT_TRUE(o.allWavesSent);
    EXPECT_EQ(o.enemiesLeft, 0);
    EXPECT_GT(o.soulsKept, 0);
    // Each build opened the panel and its hint again; each closed it with the panel.
    EXPECT_FALSE(Showing("tooltip/first_battle_build"));
    EXPECT_FALSE(log.Contains("wtf"));
}

TEST_F(FirstBattleTutorialTest, BattleStartedWithoutTheMenuShowsNoHintsAndPlaysOn) {
    Load("Level1");
    EXPECT_TRUE(BubbleTexts().empty());
    ASSERT_TRUE(driver.Click("DropAreas/Spot2"));
    StepSeconds(0.5f);
    ASSERT_TRUE(driver.Click(std::string(kPanel) + "/TowersPack/Card0"));
    StepSeconds(0.5f);
    EXPECT_NE(TowerOn("Spot2"), nullptr);
    EXPECT_TRUE(BubbleTexts().empty());
}

} // namespace
