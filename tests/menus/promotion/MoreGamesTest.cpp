// The more-games window on the game's own screen: each promoted game's state,
// its reward paid once and as earned currency, the message and the mail link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/content/Content.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIFixture.h"
#include "menus/ConfirmWindow.h"
#include "menus/DownLoadVornak2.h"
#include "menus/DownloadVornak2Window.h"
#include "menus/MissionItem.h"
#include "menus/MissionManager.h"
#include "menus/MoreGameItem.h"
#include "support/GameContent.h"
#include "support/PlayerState.h"

using namespace game;

namespace {

// Builds the more-games window from the shipped template, gives it two invented games and drives
// it by taps or direct calls. The fixture listens to the gold, crystal and confirm events in place
// of the rest of the game and keeps what they carry. Each test first sets the phone's installed
// apps, the played missions or the stored reward flags, and then calls Show, which works out
// state, message, amounts and buttons from them.
class MoreGamesTest : public ui_test::UIFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::UseGameContentInEnglish(engine));
        engine::Content& content = engine.System<engine::Content>();
        engine::GameObject* registry = content.LoadTemplate("Services/AssetRegistry");
        ASSERT_NE(registry, nullptr);
        engine::Instantiate(*registry);
        missions = Make("Missions")->AddComponent<MissionManager>();
        // The link is static and outlives the fixture, so TearDown has to reset it before the next
        // test.
        MissionManager::Link = missions;
        engine::GameObject* tpl = content.LoadTemplate("Menu/MoreGames");
        ASSERT_NE(tpl, nullptr);
        root = engine::Instantiate(*tpl, &rootObject->transform());
        root->name = "MoreGames";
        promo = root->GetComponent<DownLoadVornak2>();
        // The window hides itself at the start, so the search must include inactive objects; hence
        // the true.
        window = root->GetComponentInChildren<DownloadVornak2Window>(true);
        ASSERT_TRUE(promo && window);
        games = window->moreGame.get();
        ASSERT_NE(games, nullptr);
        // The template's own list is replaced, so the expected amounts don't depend on shipped
        // data. Alpha pays 30 crystals and 10 gold before multiplying, Beta 5 and 2.
        games->MoreGameItems = {Game("Alpha", "pkg.alpha", 30, 10), Game("Beta", "pkg.beta", 5, 2)};
        Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddGold, {this, &MoreGamesTest::OnGold});
        Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddCrystal, {this, &MoreGamesTest::OnCrystal});
        Messenger<ConfirmAction, std::string>::AddListener(GameEvents::ShowConfirmWindow, {this, &MoreGamesTest::OnConfirm});
        Step(1);
    }
    void TearDown() override {
        Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddGold, {this, &MoreGamesTest::OnGold});
        Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddCrystal, {this, &MoreGamesTest::OnCrystal});
        Messenger<ConfirmAction, std::string>::RemoveListener(GameEvents::ShowConfirmWindow, {this, &MoreGamesTest::OnConfirm});
        MissionManager::Link.Reset();
    }
    // The reward entries are found by their names, "crystals" and "gold". Mind the order of the
    // arguments: crystals come first.
    static AndroidMoreGameItem Game(const char* id, const char* package, int crystals, int gold) {
        AndroidMoreGameItem g;
        g.SmallId = id;
        g.PackageName = package;
        g.RewardList = {{"crystals", crystals}, {"gold", gold}};
        return g;
    }
    void OnGold(int amount, ResourceOrigin origin) { gold.push_back({amount, origin}); }
    void OnCrystal(int amount, ResourceOrigin origin) { crystals.push_back({amount, origin}); }
    // Keeps the action instead of running it, so a test can check the question first and then
    // answer yes by calling it.
    void OnConfirm(ConfirmAction action, std::string text) {
        confirmAction = std::move(action);
        confirmText = std::move(text);
    }
    // The last completed mission is Level1 (100 gold) when `completed`.
    void LastMission(bool completed) { testing_support::SetPlayedMissions(*missions, 1, completed ? 2 : 0); }
    // A missing object counts as inactive, so an expected-true check also proves that the button
    // exists.
    bool Active(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
    // Clicks through the real input path, so a covered or missing button fails here by name. The
    // ASSERT leaves this helper alone; the calling test goes on.
    void Tap(const std::string& button) {
        ASSERT_TRUE(driver.Click("UI/MoreGames/Window/" + button)) << button;
        Step(1);
    }

    MissionManager* missions = nullptr;
    engine::GameObject* root = nullptr;
    DownLoadVornak2* promo = nullptr;
    DownloadVornak2Window* window = nullptr;
    MoreGameItem* games = nullptr;
    std::vector<std::pair<int, ResourceOrigin>> gold, crystals;
    ConfirmAction confirmAction;
    std::string confirmText;
};

TEST_F(MoreGamesTest, WindowStartsHiddenAndTheSiblingButtonShowsUntilItsRewardIsTaken) {
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(Active(promo->vornak2Button));
    promo->CheckInstall();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    // Once its reward is taken, the sibling's button goes away and a flag is stored. The gold has
    // to arrive in a single event marked as earned.
    promo->TakeReward(50, 5);
    EXPECT_FALSE(Active(promo->vornak2Button));
    EXPECT_EQ(settings->GetInt(DownLoadVornak2::save_key), 1);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].second, ResourceOrigin::Earned);
}

TEST_F(MoreGamesTest, InstalledGameRewardIsPaidOnceAsEarnedCurrency) {
    services.phone.installedApps = {"pkg.alpha"};
    // The mission is set before Show, because the gold label already includes the multiplier: 10
    // gold times the mission's 100 gives 1000. Crystals are not multiplied and stay at 30.
    LastMission(true);
    window->Show();
    EXPECT_EQ(games->GetRewardState(0), RewardState::CanTakeReward);
    EXPECT_TRUE(Active(window->takeRewardButton));
    EXPECT_EQ(window->goldlabel->text, "1000");
    EXPECT_EQ(window->crystalLabel->text, "30");
    Tap("TakeReward");
    ASSERT_EQ(crystals.size(), 1u);
    EXPECT_EQ(crystals[0], std::make_pair(30, ResourceOrigin::Earned));
    ASSERT_EQ(gold.size(), 1u);
    // Promotion gold is a gift: it must not count as bought.
    EXPECT_EQ(gold[0], std::make_pair(1000, ResourceOrigin::Earned));
    // The flag's key is "more_game_" followed by the package name, so each game is remembered
    // separately.
    EXPECT_EQ(settings->GetInt("more_game_pkg.alpha"), 1);
    EXPECT_EQ(games->GetRewardState(0), RewardState::RewardIsTaken);
    EXPECT_FALSE(Active(window->takeRewardButton));

    // Again, by the button's operation and by the list itself: nothing more is paid.
    window->TakeRewardButtonClick();
    // The list has to refuse a second payment by itself, even when the window's button is not
    // involved.
    games->TakeReward(0);
    EXPECT_EQ(gold.size(), 1u);
    EXPECT_EQ(crystals.size(), 1u);
    // The other game is not installed: nothing to take.
    games->TakeReward(1);
    // Index 7 lies beyond the two games and must be ignored, not read.
    games->TakeReward(7);
    EXPECT_EQ(gold.size(), 1u);
}

TEST_F(MoreGamesTest, GoldRewardIsMultipliedByTheLastMissionsGoldAboveOne) {
    services.phone.installedApps = {"pkg.alpha"};
    // With no completed mission the multiplier is one, so the base reward of 10 gold is shown and
    // paid unchanged.
    LastMission(false);
    window->Show();
    EXPECT_EQ(window->goldlabel->text, "10");
    window->TakeRewardButtonClick();
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].first, 10);
}

TEST_F(MoreGamesTest, EachStateShowsItsMessageLabelsAndButtons) {
    // The labels and the take button appear together, while a reward is waiting. A game that is
    // not installed offers the download instead, and a taken reward leaves neither button.
    const struct {
        bool installed, taken;
        RewardState state;
        const char* message;
        bool labels, take, download;
    } cases[] = {
        {false, false, RewardState::IsNotIsnstalled, "Install Alpha and come back for a reward.", false, false, true},
        {true, false, RewardState::CanTakeReward, "Thank you for playing Alpha.", true, true, false},
        {true, true, RewardState::RewardIsTaken, "Thank you for playing Alpha.", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "installed " << c.installed << " taken " << c.taken);
        services.phone.installedApps.clear();
        if (c.installed) services.phone.installedApps.push_back("pkg.alpha");
        // Written straight into the store, so a row can start with the reward taken without paying
        // it first. Show must pick up both this and the changed app list on a window that is
        // already open.
        settings->SetInt("more_game_pkg.alpha", c.taken ? 1 : 0);
        window->moreGameSelectIndex = 0;
        window->Show();
        EXPECT_EQ(games->GetRewardState(0), c.state);
        // The message's first sentence only, with the game's short name.
        EXPECT_EQ(window->rewardLabel->text, c.message);
        EXPECT_EQ(window->goldlabel->gameObject()->activeSelf(), c.labels);
        EXPECT_EQ(window->crystalLabel->gameObject()->activeSelf(), c.labels);
        EXPECT_EQ(Active(window->takeRewardButton), c.take);
        EXPECT_EQ(Active(window->downloadButton), c.download);
    }
}

TEST_F(MoreGamesTest, FailedInstallQueryCountsAsNotInstalled) {
    // An install query that throws must not escape from Show. It is logged and the game treated as
    // absent, so no reward is offered on a guess.
    services.phone.installQueryFails = true;
    window->Show();
    EXPECT_EQ(games->GetRewardState(0), RewardState::IsNotIsnstalled);
    EXPECT_TRUE(Active(window->downloadButton));
    EXPECT_TRUE(log.Contains("exception package manager not reachable"));
}

TEST_F(MoreGamesTest, ArrowsWrapRoundTheList) {
    window->Show();
    // With two games the index goes 0, 1, 0 to the right and then from 0 back to 1 to the left, so
    // both ends of the list are crossed.
    Tap("Right");
    EXPECT_EQ(window->moreGameSelectIndex, 1);
    Tap("Right");
    EXPECT_EQ(window->moreGameSelectIndex, 0);
    Tap("Left");
    EXPECT_EQ(window->moreGameSelectIndex, 1);
    EXPECT_EQ(window->rewardLabel->text, "Install Beta and come back for a reward.");
    // The second game has no picture.
    EXPECT_FALSE(window->bgTexture->gameObject()->activeSelf());
    // The selection is still 1 when the list shrinks to one game, so it points past the end. Left
    // brings it to 0, and Right from 0 wraps onto the same game.
    games->MoreGameItems.resize(1);
    window->LeftClick();
    EXPECT_EQ(window->moreGameSelectIndex, 0);
    window->RightClick();
    EXPECT_EQ(window->moreGameSelectIndex, 0);
    EXPECT_TRUE(window->bgTexture->gameObject()->activeSelf());
}

TEST_F(MoreGamesTest, DownloadOpensTheStorePageAndClosesTheWindow) {
    window->Show();
    Tap("Download");
    EXPECT_EQ(services.phone.openedStorePages, std::vector<std::string>{"pkg.alpha"});
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

TEST_F(MoreGamesTest, MessageKeepsItsFirstSentenceOrAllOfIt) {
    // The rows cover a cut after the first full stop, which is kept, a text without one, which
    // stays whole, and a text that is nothing but the placeholder.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Get %app_name% now. It is free.", "Get Alpha now."},
        {"No placeholder and no full stop", "No placeholder and no full stop"},
        {"%app_name%", "Alpha"},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadVornak2Window::MessageText(c.in, "Alpha"), c.out) << c.in;
}

TEST_F(MoreGamesTest, WriteToUsAsksThenOpensAMailLinkWithEscapedSpaces) {
    window->Show();
    Tap("WriteToUs");
    // The tap has so far produced a question; the link opens when the stored action is run below.
    EXPECT_EQ(confirmText, engine::Localization::Get("game_help/Subscribe_desc"));
    ASSERT_TRUE(confirmAction);
    confirmAction();
    ASSERT_EQ(services.phone.openedUrls.size(), 1u);
    const std::string& url = services.phone.openedUrls[0];
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // check.
    EXPECT_EQ(url.rfind("mailto:", 0), 0u);
    // The body is percent-encoded: %2C is the comma, %21 the exclamation mark, %3A the colon, %0A
    // a line break and %20 a space.
    EXPECT_NE(url.find("?subject=FeedbackVornak&body=Hi%2C%20devs%21%0A%20here%20are%20my%20ideas%3A%0A"), std::string::npos)
        << url;
    // A plus sign stands for a space in web forms but not in mail links, where it would show up in
    // the text as a plus.
    EXPECT_EQ(url.find('+'), std::string::npos);
}

} // namespace
