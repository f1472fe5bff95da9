// The menu's currency bar: balances, the description bubble, and the
// rewarded-video offer over a table of stored tap times with the clock faked,
// its amount and payment, its stored delay across menu visits, and a reward
// that arrives after the menu was left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/ExecuteOnMainThread.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "menus/MissionManager.h"
#include "menus/SimpleButton.h"
#include "menus/StatusPanelView.h"
#include "support/EngineFixture.h"
#include "support/PlayerState.h"

using namespace game;

namespace {

// These tests stage visits to the menu: Enter builds a fresh StatusPanelView, and the settings,
// the faked phone clock and the fake video client carry over from one visit to the next. The offer
// depends on completed missions, a loaded ad and the time since the stored tap, so tests change
// one of these, step frames and look at the offer object. A tap shows the ad and stores its time;
// a delivered reward is paid later through an AddGold broadcast, which the fixture records in
// `paid`.
constexpr int64_t kSecond = engine::kTicksPerSecond;

class StatusBarTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // Work queued for the main thread is shared by the whole process. It is emptied before and
        // after each test so that a reward from one is not paid in another.
        ExecuteOnMainThread::Clear();
        ASSERT_TRUE(engine::Localization::SetLanguage("en"));
        now = engine::TicksFromCivil(2025, 6, 1, 12);
        // Tests move this clock by hand. Stepping frames is no substitute for it: the 700 s delay
        // is measured against localTicks, in ticks.
        services.phone.localTicks = now;
        missions = Make("Missions")->AddComponent<MissionManager>();
        Completed(2);
        mission2 = DataAssetDatabase::GetMissionbyLevelS(2);
        ASSERT_NE(mission2, nullptr);
        savedGold = mission2->Gold;
        // The mission belongs to the shared asset database, so TearDown puts the saved amount
        // back. A fixed 100 keeps the expected reward of 185 apart from the asset's own value.
        mission2->Gold = 100;
        Messenger<int, ResourceOrigin>::AddListener(
            GameEvents::AddGold,
            {engine::DelegateKey{this, "gold"}, [this](int g, ResourceOrigin o) { paid.emplace_back(g, o); }});
    }
    void TearDown() override {
        mission2->Gold = savedGold;
        Messenger<int, ResourceOrigin>::RemoveListener(
            GameEvents::AddGold, {engine::DelegateKey{this, "gold"}, [](int, ResourceOrigin) {}});
        ExecuteOnMainThread::Clear();
    }
    void Completed(int count) { testing_support::SetPlayedMissions(*missions, count, 1); }
    // A menu visit's bar, with its ad loaded by the client.
    StatusPanelView* Enter(bool loadAd = true) {
        // Destroyed at once rather than at the end of the frame, so the old bar cannot react to
        // events or update beside the new one.
        if (bar) engine::DestroyImmediate(bar->gameObject());
        auto* go = Make("Status");
        // Inactive until every label and button is assigned, because the bar starts work when it
        // is activated.
        go->SetActive(false);
        bar = go->AddComponent<StatusPanelView>();
        bar->goldLabel = Make("Gold", &go->transform())->AddComponent<engine::UILabel>();
        bar->vipMoneyLabel = Make("Crystals", &go->transform())->AddComponent<engine::UILabel>();
        offer = Make("Offer", &go->transform());
        offer->AddComponent<SimpleButton>();
        bar->AdButton = offer;
        bar->countReward = Make("Amount", &offer->transform())->AddComponent<engine::UILabel>();
        bubble = Make("Bubble", &go->transform());
        bar->DescriptionObject = bubble;
        bar->descriptionLabel = Make("Text", &bubble->transform())->AddComponent<engine::UILabel>();
        // Two distinct x positions let a test tell which side the bubble moved to: 150 for gold,
        // -200 for crystals.
        bar->positionX1 = -200;
        bar->positionX2 = 150;
        go->SetActive(true);
        // Comes after activation, so that it reaches the ad of this visit, and before the stepped
        // frame, in which the bar can then show the offer.
        if (loadAd) services.video.LastAd()->DeliverLoaded();
        Step(1);
        return bar;
    }
    bool Offered() const { return offer->activeSelf(); }
    void Tap() {
        offer->GetComponent<SimpleButton>()->OnClick();
        // The offer is hidden two frames after a tap, so three frames are enough to see the whole
        // tap through.
        Step(3);
    }

    int64_t now = 0;
    MissionManager* missions = nullptr;
    Mission* mission2 = nullptr;
    int savedGold = 0;
    StatusPanelView* bar = nullptr;
    engine::GameObject* offer = nullptr;
    engine::GameObject* bubble = nullptr;
    std::vector<std::tuple<int, ResourceOrigin>> paid;
};

// The wait must be strictly longer than 700 s: exactly 700 s gives no offer, one tick more does.
// With the clock set back 1000 s the elapsed time is negative and the offer stays away. Text that
// is not a number does not block the offer, but it is logged.
TEST_F(StatusBarTest, OfferWaitsSevenHundredSecondsAfterTheStoredTap) {
    const struct {
        const char* what;
        const char* stored; // nullptr: nothing stored
        int64_t sinceTap;   // clock minus the stored time, in ticks (ignored when nothing is stored)
        bool offered;
    } cases[] = {
        {"never tapped", nullptr, 0, true},
        {"700 s and a tick ago", "", 700 * kSecond + 1, true},
        {"exactly 700 s ago", "", 700 * kSecond, false},
        {"100 s ago", "", 100 * kSecond, false},
        {"a day ago", "", 86400 * kSecond, true},
        {"clock set back before the tap", "", -1000 * kSecond, false},
        {"not a number", "soon", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the time stored for the previous case; otherwise "never tapped" would not be a
        // clean start if the cases were reordered.
        settings->DeleteAll();
        if (c.stored) {
            // A case with its own text stores it as it stands; the others store a tick count. For
            // "100 s ago" that is `now` minus 100 * kSecond.
            const std::string text = *c.stored ? c.stored : std::to_string(now - c.sinceTap);
            settings->SetString(StatusPanelView::SaveTimeKey, text);
        }
        Enter();
        EXPECT_EQ(Offered(), c.offered);
        // The ad is loaded in every case, so a missing offer can only come from the stored time.
        EXPECT_EQ(bar->AddIsLoaded(), true);
    }
    EXPECT_TRUE(log.Contains("'soon' is not a tick count"));
}

TEST_F(StatusBarTest, OfferNeedsTwoCompletedMissionsAndALoadedAd) {
    Completed(1);
    Enter();
    StepSeconds(1);
    EXPECT_FALSE(Offered());
    // The same bar picks up the new count within one frame, without another visit.
    Completed(2);
    Step(1);
    EXPECT_TRUE(Offered());
    Enter(false);
    Step(5);
    EXPECT_FALSE(Offered()) << "no ad loaded";
}

TEST_F(StatusBarTest, TapShowsTheVideoAndTheRewardPaysTheShownAmount) {
    Enter();
    ASSERT_TRUE(Offered());
    EXPECT_EQ(bar->countReward->text, "+185");
    auto* ad = services.video.LastAd();
    // Clicks directly instead of using Tap, whose three frames would skip past the moment when the
    // offer is still visible.
    offer->GetComponent<SimpleButton>()->OnClick();
    Step(1);
    EXPECT_TRUE(Offered()) << "hidden two frames after the tap";
    Step(2);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(ad->showCalls, 1);
    EXPECT_EQ(settings->GetInt(GameEvents::ShowRewardVideo), 1);
    EXPECT_EQ(settings->GetString(StatusPanelView::SaveTimeKey), std::to_string(now));
    EXPECT_FALSE(settings->HasUnsavedChanges()) << "the tap time is flushed";

    ad->DeliverReward();
    Step(1);
    EXPECT_TRUE(paid.empty()) << "paid half a second later";
    // Together with the frame above this passes the half-second delay. The amount paid must equal
    // the "+185" on the label.
    StepSeconds(0.6f);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], std::make_tuple(185, ResourceOrigin::Advertised));

    // Not again while this menu stays, even long after.
    services.phone.localTicks = now + 800 * kSecond;
    StepSeconds(1);
    // The stored tap is 800 s old, so the 700 s delay is over and the paid reward is what holds
    // the offer back. After a video closed without a reward, the same visit offers again at 701 s.
    EXPECT_FALSE(Offered());
}

TEST_F(StatusBarTest, TheStoredTapHoldsTheOfferBackAcrossMenuVisits) {
    Enter();
    Tap();
    // Only the settings link the two visits. At 600 s the new bar must find the old tap there and
    // wait; at 701 s the same bar shows the offer on its next frame.
    services.phone.localTicks = now + 600 * kSecond;
    Enter();
    EXPECT_FALSE(Offered());
    services.phone.localTicks = now + 701 * kSecond;
    Step(1);
    EXPECT_TRUE(Offered());
}

TEST_F(StatusBarTest, AVideoClosedWithoutRewardLeavesTheNextTapWithoutAnAd) {
    Enter();
    auto* ad = services.video.LastAd();
    // No reward is delivered after this tap, which stands for a video closed early.
    Tap();
    EXPECT_EQ(ad->showCalls, 1);
    services.phone.localTicks = now + 701 * kSecond;
    Step(1);
    ASSERT_TRUE(Offered()) << "the spent ad still counts as loaded";
    const int loads = ad->loadCalls;
    // The spent ad cannot be shown again, so showCalls stays at 1 and the tap asks the same ad to
    // load once more.
    Tap();
    EXPECT_EQ(ad->showCalls, 1);
    EXPECT_EQ(ad->loadCalls, loads + 1);
    EXPECT_TRUE(log.Contains("rewardBasedVideoAd loading error"));
    EXPECT_EQ(settings->GetInt(GameEvents::ShowRewardVideo), 1);
    // The failed tap stores its time as well, so the 700 s wait starts again from here although no
    // video was seen.
    EXPECT_EQ(settings->GetString(StatusPanelView::SaveTimeKey), std::to_string(now + 701 * kSecond));
    EXPECT_TRUE(paid.empty());
}

TEST_F(StatusBarTest, ARewardReportedAfterLeavingIsPaidByTheNextVisit) {
    Enter();
    auto* ad = services.video.LastAd();
    Tap();
    // No frame is stepped between the reward and the destruction of the bar, so the payment is
    // still waiting when its menu disappears.
    ad->DeliverReward();
    engine::DestroyImmediate(bar->gameObject());
    // Enter destroys whatever `bar` points to, so a pointer to the destroyed object must not
    // remain.
    bar = nullptr;
    // With no completed missions and no loaded ad, the new visit can make no offer of its own. The
    // 185 must therefore come from the reward earned earlier.
    Completed(0);
    Enter(false);
    StepSeconds(0.6f);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], std::make_tuple(185, ResourceOrigin::Advertised));
}

TEST_F(StatusBarTest, BalancesAndTheDescriptionBubble) {
    Enter();
    Messenger<int>::Broadcast(GameEvents::GoldUpdated, 250, MessengerMode::DONT_REQUIRE_LISTENER);
    Messenger<int>::Broadcast(GameEvents::CrystalUpdated, 7, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(bar->goldLabel->text, "250");
    EXPECT_EQ(bar->vipMoneyLabel->text, "7");
    EXPECT_FALSE(bubble->activeSelf());
    bar->ShowGoldDescription();
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->transform().localPosition().x, 150);
    EXPECT_EQ(bar->descriptionLabel->text, engine::Localization::Get("gold_description"));
    // Each tap starts its own countdown to hide the bubble, longer than 1.5 s and shorter than 2.1
    // s. The second tap comes before the first countdown ends and has to cancel it. Three seconds
    // after the first tap the bubble is still up, and it goes 2.1 s after the second.
    StepSeconds(1.5f);
    bar->ShowCrystalDescription();
    EXPECT_EQ(bubble->transform().localPosition().x, -200);
    EXPECT_EQ(bar->descriptionLabel->text, engine::Localization::Get("cristal_description"));
    StepSeconds(1.5f);
    EXPECT_TRUE(bubble->activeSelf()) << "the first tap's hide was stopped";
    StepSeconds(0.6f);
    EXPECT_FALSE(bubble->activeSelf());
}

} // namespace
