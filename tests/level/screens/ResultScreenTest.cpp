// The result window: its two looks, the stars and rewards, the sweep that runs
// while the game is paused, and the rewarded-video bonus through the recording
// client and through the local one with its delays: offered by one rule, paid
// exactly once, nothing paid when the video fails, and no harm when the screen
// goes while the video loads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/ResourceOrigin.h"
#include "engine/services/LocalRewardedVideo.h"
#include "level/EndGameViewStars.h"
#include "level/screens/ScreensKit.h"

using namespace game;
using screens_test::ScreensFixture;

namespace {

// A rating opens the result window, which creates its ad and asks for a load. What the video
// client reports goes through the main-thread queue, so nothing changes until frames are stepped:
// a loaded report brings up the bonus button, a tap on it plays the video, and a reward is paid
// some frames later. The first fixture lets a test deliver each report by hand and count the
// calls. The second uses a client with a thread of its own, so its tests have to let real time
// pass as well as frames.
constexpr const char* kBonus = "BattleScreen/Result/Bonus";

class ResultScreenTest : public ScreensFixture {
protected:
    std::string Text(const std::string& path) { return Find(path)->GetComponent<engine::UILabel>()->text; }
    // Asked for anew at each use and not kept, because the ad goes away with its screen and the
    // answer is then null.
    testing_support::RecordingRewardedAd* Ad() { return services.video.LastAd(); }
    // The result as the battle screen opens it.
    void Rate(int stars, int gold, int crystals) {
        LevelComplete(stars, gold, crystals);
        Step(1);
    }
    // The client's loaded report, handed over and applied on the main thread.
    void Loaded() {
        Ad()->DeliverLoaded();
        Step(1);
    }
};

TEST_F(ResultScreenTest, VictoryAndDefeatEachHaveTheirOwnLook) {
    struct Case {
        int stars;
        bool win;
        const char* title;
        const char* music;
        const char* restart;
        const char* menu;
    };
    const Case cases[] = {
        {0, false, "Defeat", "ph1_energy1", "gs_restart_end_button_lose", "gs_menu_end_button_lose"},
        {1, true, "Victory!", "ph2-USSR", "gs_restart_end_button", "gs_menu_end_button"},
        {3, true, "Victory!", "ph2-USSR", "gs_restart_end_button", "gs_menu_end_button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // Listened to anew for every case, so that the single entry expected below is the music of
        // this showing alone.
        auto& music = bus.Listen<std::string, bool, float>(GameEvents::PlayMusic);
        // One star is already a win; just 0 stars is a defeat.
        view->Show(c.stars, c.stars != 0, 120, 4);
        EXPECT_EQ(view->IsWin(), c.win);
        EXPECT_EQ(Text("BattleScreen/Result/Title"), c.title);
        EXPECT_EQ(Text("BattleScreen/Result/Gold/Value"), "120");
        EXPECT_EQ(Text("BattleScreen/Result/Crystals/Value"), "4");
        EXPECT_EQ(Find("BattleScreen/Result/WinEffect")->activeSelf(), c.win);
        EXPECT_EQ(Find("BattleScreen/Result/WinGlow")->activeSelf(), c.win);
        EXPECT_EQ(Find("BattleScreen/Result/LoseEffect")->activeSelf(), !c.win);
        EXPECT_EQ(Find("BattleScreen/Result/LoseGlow")->activeSelf(), !c.win);
        EXPECT_EQ(view->bg->mainTexture, c.win ? view->winTextureBG : view->loseTextureBG);
        // If both textures were the same, the check above would pass for the wrong look too.
        EXPECT_NE(view->winTextureBG, view->loseTextureBG);
        EXPECT_EQ(view->restartButton->spriteName, c.restart);
        EXPECT_EQ(view->menuButton->spriteName, c.menu);
        EXPECT_EQ(view->starController->Count(), c.stars);
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0], std::make_tuple(std::string(c.music), true, 0.1f));
    }
}

TEST_F(ResultScreenTest, TheEarnedStarsLightUpWhileTheGameIsPaused) {
    Rate(2, 50, 0);
    // Checked first, because with the game running the stars would light up even on game time and
    // the test would prove nothing.
    ASSERT_FLOAT_EQ(Speed(), 0.0f);
    StepSeconds(1.5f);
    const auto& stars = view->starController->stars;
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0]->color, view->starController->earnedColor);
    EXPECT_EQ(stars[1]->color, view->starController->earnedColor);
    EXPECT_EQ(stars[2]->color, view->starController->emptyColor);
}

TEST_F(ResultScreenTest, TheSweepKeepsMovingWhileThePauseHoldsAndTurnsEveryThreeSeconds) {
    Rate(3, 10, 0);
    engine::Transform* sweep = view->softClipPanel->transform();
    // The sweep runs from -700 to 700, this width to either side of the middle.
    EXPECT_EQ(view->cameraWidth, 60 + 640);
    EXPECT_NEAR(sweep->localPosition().x, -700.0f, 20.0f) << "it starts at the left";
    // Half of a three-second sweep, so it should be well inside both ends. The next wait makes 3.1
    // s in all, just past the first turn, and the one after that 6.1 s, just past the second.
    StepSeconds(1.5f);
    const float mid = sweep->localPosition().x;
    EXPECT_GT(mid, -700.0f);
    EXPECT_LT(mid, 700.0f);
    StepSeconds(1.6f);
    EXPECT_TRUE(!view->toRight) << "the first sweep has ended and the next goes back";
    StepSeconds(3.0f);
    EXPECT_TRUE(view->toRight);
}

TEST_F(ResultScreenTest, TheOfferFollowsOneRuleAtTheShowingAndWhenTheAdLoads) {
    struct Case {
        int gold;
        int bonus;
        bool offered;
    };
    // Gold 2 gives a bonus of 1: offered when the ad comes in as at the showing.
    const Case cases[] = {{100, 85, true}, {2, 1, true}, {1, 0, false}};
    // The bonus is 85 percent of the gold with the fraction dropped: 100 gives 85, 2 gives 1.7 and
    // so 1, and 1 gives 0.85 and so 0. A bonus of 0 is not offered, even with an ad loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        result->Init(3, c.gold, 0);
        result->Show();
        EXPECT_EQ(view->saveGold, c.bonus);
        EXPECT_EQ(Text("BattleScreen/Result/Bonus/Amount"), "+" + std::to_string(c.bonus));
        EXPECT_FALSE(Find(kBonus)->activeSelf()) << "no ad is loaded yet";
        Loaded();
        EXPECT_EQ(Find(kBonus)->activeSelf(), c.offered);
        // Shown again with a loaded ad at hand: the same rule at the showing.
        Find(kBonus)->SetActive(false);
        view->Show(3, true, c.gold, 0);
        EXPECT_EQ(Find(kBonus)->activeSelf(), c.offered);
    }
}

TEST_F(ResultScreenTest, TheBonusIsPaidOnceAndOnTheMainThread) {
    auto& gold = bus.Listen<int, ResourceOrigin>(GameEvents::AddGold);
    Rate(3, 100, 2);
    // The client finishes its start-up after the result has opened. That must lead to one ad and
    // one load, not to a second request on top of the first.
    services.video.CompleteInitialization();
    EXPECT_EQ(services.video.createdUnits.size(), 1u);
    EXPECT_EQ(Ad()->loadCalls, 1);
    Loaded();
    ASSERT_TRUE(Shown(kBonus));
    EXPECT_TRUE(Click(kBonus));
    Step(2);
    EXPECT_FALSE(Shown(kBonus)) << "hidden before the video plays";
    EXPECT_EQ(Ad()->showCalls, 1);
    // The client reports the reward twice; the second report and a second tap pay nothing.
    Ad()->DeliverReward();
    Ad()->DeliverReward();
    // Called directly, as the button is hidden by now and a click would not reach it.
    view->ShowRewardVideo();
    EXPECT_TRUE(gold.empty()) << "nothing is paid on the client's thread";
    // Two frames are short of the three-frame wait, and three more are past it.
    Step(2);
    EXPECT_TRUE(gold.empty()) << "the payment waits three frames";
    Step(3);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0], std::make_tuple(85, ResourceOrigin::Earned));
    // The window adds the bonus to the gold it shows: 100 + 85.
    EXPECT_EQ(Text("BattleScreen/Result/Gold/Value"), "185");
    EXPECT_EQ(view->bonusState(), BonusState::Paid);
    EXPECT_EQ(Ad()->showCalls, 1);
    EXPECT_EQ(Ad()->loadCalls, 1) << "the tap during the video asks for no new ad";
    // A late loaded report does not bring the offer back.
    Loaded();
    EXPECT_FALSE(Shown(kBonus));
    // Ten more frames give a second payment, had one been queued, time to come through.
    Step(10);
    EXPECT_EQ(gold.size(), 1u);
}

TEST_F(ResultScreenTest, AFailedVideoPaysNothingAndATapWithoutAnAdAsksForANewOne) {
    auto& gold = bus.Listen<int, ResourceOrigin>(GameEvents::AddGold);
    Rate(3, 100, 0);
    Ad()->DeliverFailedToLoad("no fill");
    Step(2);
    EXPECT_TRUE(log.Contains("HandleRewardedAdFailedToLoad event received with message: "));
    EXPECT_FALSE(Shown(kBonus));
    // The offer is hidden, so the call is made directly. With no ad loaded it logs an error and
    // sends a second load request, and no video is shown.
    view->ShowRewardVideo();
    Step(3);
    EXPECT_EQ(Ad()->loadCalls, 2);
    EXPECT_EQ(Ad()->showCalls, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "rewardBasedVideoAd loading error"), 1);
    // The new request comes in: offered again, and paid as usual.
    Loaded();
    EXPECT_TRUE(Shown(kBonus));
    // An offer that is merely back has earned nothing yet.
    EXPECT_TRUE(gold.empty());
}

TEST_F(ResultScreenTest, LeavingWhileTheVideoLoadsLeavesNothingBehind) {
    auto& gold = bus.Listen<int, ResourceOrigin>(GameEvents::AddGold);
    Rate(3, 100, 0);
    // This pointer is used just until the screen is destroyed; after that the test asks Ad()
    // again, since the ad is gone.
    testing_support::RecordingRewardedAd* ad = Ad();
    EXPECT_EQ(ad->OnAdLoaded.Count(), 1u);
    engine::Destroy(screenObject);
    Step(1);
    EXPECT_EQ(Ad(), nullptr) << "the screen's ad goes with it";
    // Taking the screen away must not leave work in the static queue, where a later screen would
    // run it.
    EXPECT_EQ(ExecuteOnMainThread::Count(), 0u);
    Step(5);
    EXPECT_TRUE(gold.empty());
}

// Drains the hand-off queue, as the next screen that takes it over does.
class Drainer : public engine::Component {
public:
    // Whatever it starts runs as its own routine, so the payment no longer depends on the screen
    // that queued it.
    void Update() override { ExecuteOnMainThread::Drain(*this); }
};

TEST_F(ResultScreenTest, ARewardHandedOverJustBeforeTheScreenGoesIsPaidOnceByTheNextDrainer) {
    auto& gold = bus.Listen<int, ResourceOrigin>(GameEvents::AddGold);
    Rate(1, 40, 0);
    Loaded();
    Click(kBonus);
    Step(2);
    Ad()->DeliverReward();
    // Destroyed at once, before a frame can drain the queue, so the reward is still waiting in it
    // as the one entry counted next.
    engine::DestroyImmediate(screenObject);
    EXPECT_EQ(ExecuteOnMainThread::Count(), 1u);
    Make("Menu")->AddComponent<Drainer>();
    Step(5);
    ASSERT_EQ(gold.size(), 1u);
    // 85 percent of 40.
    EXPECT_EQ(std::get<0>(gold[0]), 34);
    Step(5);
    EXPECT_EQ(gold.size(), 1u);
}

// The local client: its own thread, its load delay, its placeholder video.
class LocalVideoTest : public ScreensFixture {
protected:
    // The client is built before the base SetUp creates the screen, so that it is in place from
    // the start. The settings name the ad unit; without them a load fails, as the last test shows.
    void SetUp() override {
        engine::LocalRewardedVideo::Options o;
        o.loadTime = std::chrono::milliseconds(30);
        o.videoLength = std::chrono::milliseconds(30);
        engine::BuildSettings settings = engine::BuildSettings::FromJson(
            R"({"rewardedVideo": {"result": {"DopKeyReward": "test.result"}}})");
        local = std::make_unique<engine::Services>(nullptr, std::make_unique<engine::LocalRewardedVideo>(o), nullptr,
                                                   settings);
        ScreensFixture::SetUp();
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        // The screen has to go while its client still exists: local is a member and is not
        // destroyed until TearDown is over. A test that destroyed the screen itself sets the
        // pointer to null, which skips this.
        if (screenObject) engine::DestroyImmediate(screenObject);
    }
    // Real time passes for the client's thread while frames run.
    bool WaitFor(const std::function<bool()>& done) {
        // Gives up after 200 rounds, which is at least a second of sleeping. The condition is
        // asked before every round and once more at the end, so a timeout comes back as false and
        // does not hang the test.
        for (int i = 0; i < 200 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step(1);
        }
        return done();
    }
    std::unique_ptr<engine::Services> local;
};

TEST_F(LocalVideoTest, TheOfferComesAfterTheLoadDelayAndPaysOnce) {
    auto& gold = bus.Listen<int, ResourceOrigin>(GameEvents::AddGold);
    LevelComplete(3, 200, 0);
    Step(1);
    EXPECT_FALSE(Shown(kBonus));
    ASSERT_TRUE(WaitFor([&] { return Shown(kBonus); }));
    EXPECT_TRUE(Click(kBonus));
    ASSERT_TRUE(WaitFor([&] { return !gold.empty(); }));
    // 85 percent of 200.
    EXPECT_EQ(gold[0], std::make_tuple(170, ResourceOrigin::Earned));
    // Ten sleeps of 5 ms are at least 50 ms, longer than the 30 ms video, so a second reward would
    // have arrived by the end.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step(1);
    }
    EXPECT_EQ(gold.size(), 1u);
    EXPECT_FALSE(Shown(kBonus));
}

TEST_F(LocalVideoTest, AScreenLeftWhileItsVideoLoadsGetsNoLateReport) {
    LevelComplete(3, 200, 0);
    Step(1);
    engine::DestroyImmediate(screenObject);
    // Keeps TearDown from destroying the screen a second time.
    screenObject = nullptr;
    // Well past the 30 ms load time, so a report still on its way would be in the queue by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Step(3);
    EXPECT_EQ(ExecuteOnMainThread::Count(), 0u);
}

TEST_F(LocalVideoTest, AnAdUnitTheClientDoesNotKnowFailsAndOffersNothing) {
    // The old services go first, because assigning alone would build the new ones while the old
    // still lived. The swap comes before the result opens, since that is when the ad is asked for.
    local.reset();
    engine::LocalRewardedVideo::Options o;
    o.loadTime = std::chrono::milliseconds(10);
    local = std::make_unique<engine::Services>(nullptr, std::make_unique<engine::LocalRewardedVideo>(o), nullptr,
                                               engine::BuildSettings{});
    LevelComplete(3, 200, 0);
    ASSERT_TRUE(WaitFor([&] { return log.Contains("HandleRewardedAdFailedToLoad"); }));
    // The log line shows that the failure has come in; the extra frames let anything it queued run
    // before the button is checked.
    Step(3);
    EXPECT_FALSE(Shown(kBonus));
}

} // namespace
