// The queue of gifts, story and messages: what each build grants over a
// table of old and new completed counts, the pop-ups in their order, the
// update message, the rating prompt, the first level's start, the story
// replay and the side plots told once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "menus/GiftByLevelView.h"
#include "menus/MainMenuController.h"
#include "support/GameContent.h"
#include "support/MissionFieldFixture.h"
#include "support/PlayerState.h"

using namespace game;

namespace {

// Drives the game's gift panel over a mission field of ten. Init grants what is due at once and
// fills the queue; Show and the taps then only present it. So the tests look at two records:
// granted for what was given, and heard for the signals to the menu, each in order of arrival.
class GiftQueue : public testing_support::MissionFieldFixture {
protected:
    void SetUp() override {
        MissionFieldFixture::SetUp();
        UseMissions(10);
        MakeManager();
        inventory = testing_support::MakeInventory();
        engine::GameObject* go = Place("Menu/GiftPanel");
        ASSERT_NE(go, nullptr);
        gifts = go->GetComponent<GiftByLevelView>();
        ASSERT_FALSE(go->activeSelf()) << "the panel hides itself when created";
        // No scene has this name, so a queue that ends in the first level stays in the menu. The
        // test that really wants to get there sets another name.
        gifts->FirstSceneName = "NoSuchScene";
        // Six entries of the test's own; the stories are the game's.
        auto mod = [&](const char* cls) { return db->GetModule(cls, 1); };
        // An entry falls due when the completed count reaches its index less one: entry 1 at 0,
        // entry 2 at 1. Entry 0 is empty, since no count reached by playing leads to it.
        gifts->giftsList = {{},
                            {{mod("DamageUp")}, {}, {}},
                            {{mod("AttackSpeedUp")}, {db->GetElement(ElementType::Fire)}, {}},
                            {{mod("RangeUp")}, {}, {db->GetBasisByName("Gauss")}},
                            {{mod("AOEUp")}, {db->GetElement(ElementType::Water)}, {}},
                            {{mod("CriticalStrike")}, {}, {}}};
        // Comes last, so that nothing sent while the scene was being built gets into the records.
        Listen(true);
    }
    void TearDown() override {
        // The handlers hold this fixture, so they go before the base class takes the scene down.
        Listen(false);
        MissionFieldFixture::TearDown();
    }
    // Adds and removes through the same code. The lambdas are new objects on each call and cannot
    // be compared, so the key of object and letter is what makes a handler the same one both
    // times. A new listener needs its own letter and a line in both branches.
    void Listen(bool add) {
        using engine::DelegateKey;
        // All kinds of gift write into one list with the kind in front, so a single comparison
        // also checks the order between modules, towers, elements and crystals.
        const Messenger<std::string>::Handler module{DelegateKey{this, "m"}, [this](std::string s) { granted.push_back("module " + s); }};
        const Messenger<Basis*>::Handler basis{DelegateKey{this, "b"}, [this](Basis* b) { granted.push_back("basis " + b->Name); }};
        const Messenger<Element*>::Handler element{DelegateKey{this, "e"}, [this](Element* e) { granted.push_back("element " + e->name); }};
        const Messenger<int, ResourceOrigin>::Handler crystal{DelegateKey{this, "c"}, [this](int n, ResourceOrigin) {
                                                                  granted.push_back("crystals " + std::to_string(n));
                                                              }};
        // Signals that steer the menu are kept apart from the gifts, so the end of a queue can be
        // checked on its own.
        const Messenger<PANEL_TYPE>::Handler panel{DelegateKey{this, "p"}, [this](PANEL_TYPE t) {
                                                       heard.push_back("switch_panel " + std::string(engine::ToName(t)));
                                                   }};
        const Messenger<>::Handler vote{DelegateKey{this, "v"}, [this] { heard.push_back("show_vote_dialog"); }};
        const Messenger<>::Handler loading{DelegateKey{this, "l"}, [this] { heard.push_back("show_loading_view"); }};
        if (add) {
            Messenger<std::string>::AddListener(GameEvents::OpenModule, module);
            Messenger<Basis*>::AddListener(GameEvents::OpenBasis, basis);
            Messenger<Element*>::AddListener(GameEvents::AddElementToInventory, element);
            Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddCrystal, crystal);
            Messenger<PANEL_TYPE>::AddListener(GameEvents::SWITCH_PANEL, panel);
            Messenger<>::AddListener(GameEvents::ShowVoteDialog, vote);
            Messenger<>::AddListener(GameEvents::ShowLoadingView, loading);
        } else {
            Messenger<std::string>::RemoveListener(GameEvents::OpenModule, module);
            Messenger<Basis*>::RemoveListener(GameEvents::OpenBasis, basis);
            Messenger<Element*>::RemoveListener(GameEvents::AddElementToInventory, element);
            Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddCrystal, crystal);
            Messenger<PANEL_TYPE>::RemoveListener(GameEvents::SWITCH_PANEL, panel);
            Messenger<>::RemoveListener(GameEvents::ShowVoteDialog, vote);
            Messenger<>::RemoveListener(GameEvents::ShowLoadingView, loading);
        }
    }
    // The pop-up on screen, in words.
    std::string Current() const {
        // Asked from the outside in: a closed panel first, then the first active pop-up. The
        // objects inside keep their own active flag while the panel is off, so the panel has to be
        // tested before them.
        if (!gifts->gameObject()->activeSelf()) return "closed";
        if (gifts->startMessageDialog->activeSelf()) return "start";
        if (gifts->updateMessage->activeSelf()) return "update";
        if (gifts->helpObject->activeSelf()) return "help";
        if (gifts->plotObject->activeSelf()) return "plot " + gifts->titleMessage->text + ": " + gifts->messageLabel->text;
        if (gifts->giftObject->activeSelf()) {
            // The kind is told by the picture that is on. Element is what remains when the three
            // others are off, so a gift with no picture at all would also read as element.
            std::string what = gifts->crystalSprite->gameObject()->activeSelf()  ? "crystal "
                               : gifts->moduleSprite->gameObject()->activeSelf() ? "module "
                               : gifts->basisSprite->gameObject()->activeSelf()  ? "basis "
                                                                                 : "element ";
            return what + gifts->giftDescription->text;
        }
        // The panel is open with no pop-up in it: the state in which the first level is loading.
        return "nothing";
    }
    // Shows the queue and taps through it.
    std::vector<std::string> TapThrough() {
        std::vector<std::string> seen;
        gifts->Show();
        // At most 20 taps, so a queue that does not close ends in a failed comparison and not in
        // an endless loop.
        for (int i = 0; i < 20 && gifts->gameObject()->activeSelf(); ++i) {
            if (Current() == "nothing") break; // the first level loads behind it
            // Written down before the tap, because the tap replaces it with the next one.
            seen.push_back(Current());
            gifts->HideClick();
        }
        return seen;
    }
    // Read from the same phone service as the panel's clock, as the day of the year without the
    // year.
    int Today() { return services.phone.LocalTime().dayOfYear; }

    InventoryHolder* inventory = nullptr;
    GiftByLevelView* gifts = nullptr;
    std::vector<std::string> granted, heard;
};

TEST_F(GiftQueue, GrantsTheEntriesDueBetweenTwoVisits) {
    // The cases run one after another on the same panel. By the rule for due entries, Init grants
    // old + 2 to new + 1, cut off at the last entry: from 2 to 5 that is 4 to 6, of which 4 and 5
    // exist. Grants are ordered by kind over all entries, so the module of entry 5 comes before
    // the element of entry 4.
    struct Case {
        const char* name;
        int oldLevel, newLevel;
        std::vector<std::string> granted;
        std::vector<std::string> popups;
    } cases[] = {
        {"a fresh game", -1, 0, {"module DamageUp"},
         {"start", "plot Commander: Scouts report a column of machines heading for our core.",
          "plot Engineer: The towers are ready, sir. Show me where to build them.",
          "module Module [33FFB7]Damage Up[-]"}},
        {"the first win", 0, 1, {"module AttackSpeedUp", "element Fire"},
         {"plot Engineer: They broke on our line! I salvaged a fire crystal from the wreckage.",
          "plot Commander: Put it into a tower. The next wave will not wait.", "module Module [33FFB7]Attack Speed Up[-]",
          "element Element [33FFB7]Fire[-]", "help"}},
        {"two wins between visits: entries 4 and 5, the story of 5 only", 2, 4 + 1,
         {"module AOEUp", "module CriticalStrike", "element Water"},
         {"plot Engineer: The mortar works. It will crack their armour from far away.",
          "plot Commander: Good. Halfway through the campaign, and no soul lost for nothing.",
          "module Module [33FFB7]Area Up[-]", "module Module [33FFB7]Critical Strike[-]", "element Element [33FFB7]Water[-]"}},
        {"a base", 1, 2, {"module RangeUp", "basis Gauss"}, {"module Module [33FFB7]Range Up[-]", "basis Tower [33FFB7]Gauss gun[-]"}},
        // Reaching the number of entries still grants the entries due below it.
        {"the count reaches the number of entries", 3, 6, {"module CriticalStrike"}, {"module Module [33FFB7]Critical Strike[-]"}},
        {"beyond the entries", 6, 7, {}, {}},
        {"no progress", 2, 2, {}, {}},
    };
    // Marks the rating as given. One case reaches five wins, and the prompt would otherwise add a
    // signal to its end.
    settings->SetInt(GiftByLevelView::VoteKey, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        granted.clear();
        heard.clear();
        gifts->Init(c.oldLevel, c.newLevel);
        // Checked before the first tap: the gifts belong to the player even if the pop-ups are not
        // tapped through.
        EXPECT_EQ(granted, c.granted);
        // The new count is stored by Init too, so the same gifts do not fall due again on the next
        // visit.
        EXPECT_EQ(InventoryHolder::GetLastOpenedLevel(), c.newLevel);
        EXPECT_EQ(TapThrough(), c.popups);
        EXPECT_EQ(Current(), c.newLevel == 0 ? "nothing" : "closed");
        // The map is asked for at the end of each case, even when there was no pop-up to show.
        // Only a fresh game goes on from there to the first level.
        std::vector<std::string> end = {"switch_panel MISSION"};
        if (c.newLevel == 0) end.push_back("show_loading_view");
        EXPECT_EQ(heard, end);
        if (c.newLevel == 0) {
            Step(30); // the missing first level fails to load and the menu stays
            // The failed load leaves the panel open, so it is closed by hand and the next case
            // starts like a new visit.
            gifts->gameObject()->SetActive(false);
        }
    }
}

TEST_F(GiftQueue, AnEmptyEntryInAGiftsListIsSkipped) {
    // A null in front of a real tower: the null must not stop the rest of the list, so the gauss
    // gun is still granted.
    gifts->giftsList[2].basis = {nullptr, db->GetBasisByName("Gauss")};
    gifts->Init(0, 1);
    // Modules, then towers, then elements, whatever order an entry was written in.
    EXPECT_EQ(granted, (std::vector<std::string>{"module AttackSpeedUp", "basis Gauss", "element Fire"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is empty; skipped"), 1);
    // The warning names entry, list and position, enough to find the slot in the data. Both counts
    // are 1, so it is one and the same message.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "giftsList[2].basis[0] is empty"), 1);
}

TEST_F(GiftQueue, AnUpdateMessagePaysCrystalsAndOpensWhatIsMissing) {
    gifts->updateVersionFild = "3";
    EXPECT_FALSE(gifts->checkUpdate()) << "nothing stored: no update is due";
    // Any stored version other than the panel's own makes an update due; with nothing stored the
    // game counts as new.
    settings->SetString(GiftByLevelView::up, "2");
    EXPECT_TRUE(gifts->checkUpdate());
    inventory->OpenModule("DamageUp");
    // Opening the module may itself be recorded, and only what Init grants is of interest.
    granted.clear();
    gifts->Init(1, 1);
    // The completed count does not change, so no entry is newly due. The update goes over the
    // entries already reached, opens modules the player lacks and leaves the rest: DamageUp is
    // held already, and the fire element of entry 2 is not given again.
    EXPECT_EQ(granted, (std::vector<std::string>{"module AttackSpeedUp"})) << "entries 1 to 2, less what the shop holds";
    EXPECT_EQ(TapThrough(), (std::vector<std::string>{"update", "crystal +30", "module Module [33FFB7]Attack Speed Up[-]"}));
    // Unlike the module, the crystals were not in the list after Init: they are paid while the
    // queue is tapped through.
    EXPECT_EQ(granted.back(), "crystals 30");
    // With the new version stored the message is over; until then checkUpdate goes on answering
    // true.
    EXPECT_EQ(settings->GetString(GiftByLevelView::up), "3");
    EXPECT_FALSE(gifts->checkUpdate());
}

TEST_F(GiftQueue, AFreshInstallStoresTheVersionWithoutAMessage) {
    gifts->updateVersionFild = "3";
    // An old count of -1 means that there was no earlier visit. Init stores the version at once,
    // without waiting for a tap.
    gifts->Init(-1, 0);
    EXPECT_EQ(settings->GetString(GiftByLevelView::up), "3");
    EXPECT_FALSE(gifts->showUpdateMessage);
    EXPECT_FALSE(gifts->checkUpdate());
}

TEST_F(GiftQueue, TheRatingPromptAfterFiveWins) {
    struct Case {
        const char* name;
        // The stored answer: 0 for not asked yet, -1 for voted, -2 for closed, or the day on which
        // the player chose later. The -100 belongs to this table alone and is replaced by today's
        // day before it is stored.
        int vote;
        bool shown;
    } cases[] = {{"never asked", 0, true}, {"voted", -1, false}, {"closed", -2, false}, {"later, today", -100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // The flag stays set from one case to the next unless it is cleared, and would then show a
        // prompt that the case did not earn.
        gifts->ShowVote = false;
        settings->SetInt(GiftByLevelView::VoteKey, c.vote == -100 ? Today() : c.vote);
        // The count at the last build. It has to differ from the new one for a prompt, here 4
        // against 5, and Init then moves it up to 5.
        settings->SetInt(GiftByLevelView::LastGameFinishKey, 4);
        gifts->Init(4, 5);
        TapThrough();
        // Only the last signal matters: the prompt comes after the switch to the map, when the
        // queue is done.
        EXPECT_EQ(heard.back() == "show_vote_dialog", c.shown);
        EXPECT_EQ(settings->GetInt(GiftByLevelView::LastGameFinishKey), 5);
    }
    // Without a changed count since the last build, no prompt.
    heard.clear();
    gifts->ShowVote = false;
    settings->SetInt(GiftByLevelView::VoteKey, 0);
    // The loop has left 5 as the last count. The vote is 0 again, so the unchanged count is the
    // one thing that holds the prompt back.
    gifts->Init(5, 5);
    EXPECT_FALSE(gifts->ShowVote);
}

TEST_F(GiftQueue, AFreshGamesQueueEndsInTheFirstLevel) {
    gifts->FirstSceneName = "TestLevelStart";
    gifts->Init(-1, 0);
    TapThrough();
    EXPECT_EQ(heard, (std::vector<std::string>{"switch_panel MISSION", "show_loading_view"}));
    // Loading goes through the ordinary choice of a mission, so the first mission has to be
    // selected by the time the loading view is asked for.
    EXPECT_EQ(MissionManager::Link->selectMission, MissionManager::Link->missionItems[0]);
    gifts->HideClick(); // a tap while it loads changes nothing
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(gifts->gameObject()->activeSelf());
    // Loading takes a number of frames the test does not know. It steps until the scene is there
    // and gives up after 300.
    for (int i = 0; i < 300 && engine.System<engine::SceneManager>().activeSceneName() != "TestLevelStart"; ++i) Step(1);
    EXPECT_EQ(engine.System<engine::SceneManager>().activeSceneName(), "TestLevelStart");
}

TEST_F(GiftQueue, AFirstLevelThatCannotBeLoadedGivesThePanelBackItsTaps) {
    gifts->Init(-1, 0); // the first level is "NoSuchScene"
    TapThrough();
    // The load is still running, so this tap must do nothing; the same call after the failure
    // closes the panel.
    gifts->HideClick();
    EXPECT_TRUE(gifts->gameObject()->activeSelf()) << "no tap while it loads";
    // Gives the load time to fail. The failure is logged once and ends the waiting state.
    Step(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the level 'NoSuchScene' cannot be loaded"), 1);
    gifts->HideClick();
    EXPECT_FALSE(gifts->gameObject()->activeSelf()) << "the queue is over: the tap closes the panel";
}

TEST_F(GiftQueue, StoryReplayAndSidePlots) {
    // Replay counts by mission, not by wins: mission 2 is reached with one win, so this is the
    // story of the step from 0 to 1.
    gifts->OnShowPlotAgain(2); // the story told on reaching mission 2
    EXPECT_EQ(Current(), "plot Engineer: They broke on our line! I salvaged a fire crystal from the wreckage.");
    // The story has a second line. With the rest of the queue thrown away the next tap closes the
    // panel.
    gifts->plotResultList.clear();
    gifts->HideClick();
    gifts->OnShowPlotAgain(3); // none told there
    EXPECT_EQ(Current(), "closed");

    // Side plots are numbered by their place in this list. A story of the main line is borrowed,
    // so the expected text is a known one.
    gifts->dopPlotByLevel = {gifts->plotByLevel[3]};
    gifts->CheckDopPlot(false, 0);
    EXPECT_EQ(Current(), "plot Commander: A new tower design has arrived from the capital: the gauss gun.");
    gifts->HideClick();
    // The mark is the name with the index behind it, so a change in the order of the side plots
    // would attach old marks to other stories.
    EXPECT_EQ(settings->GetInt("dop_plot0"), 1);
    gifts->CheckDopPlot(false, 0);
    EXPECT_EQ(Current(), "closed") << "a side plot is told once";
    // The first argument overrides the mark: with true the plot is shown although it was told
    // before.
    gifts->CheckDopPlot(true, 0);
    EXPECT_NE(Current(), "closed") << "unless asked again";
}

// A panel that counts its Show calls.
class CountingPanel : public PanelView {
public:
    int shown = 0;
    // Counts and opens nothing, so the test can tell whether the menu called for the map itself.
    void Show() override { ++shown; }
    void Hide() override {}
};

TEST_F(GiftQueue, TheMenuOpensTheQueueAfterProgressOrAnUpdate) {
    // The queue opens for either of two reasons: more missions completed than were handed out, or
    // a stored version other than "3". A fresh install is covered by the first, as 0 is more than
    // -1, although it has no version stored.
    struct Case {
        const char* name;
        int handed, completed;
        const char* storedVersion; // nullptr: none stored
        bool queue;
    } cases[] = {{"a fresh install", -1, 0, nullptr, true},
                 {"nothing new", 2, 2, nullptr, false},
                 {"a win since the last visit", 2, 3, nullptr, true},
                 {"an update is due", 2, 2, "2", true},
                 {"the update was announced", 2, 2, "3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count up to which gifts were already handed out, as an earlier visit would have left
        // it.
        settings->SetInt(GameEvents::LevelGiftGotten, c.handed);
        if (c.storedVersion) settings->SetString(GiftByLevelView::up, c.storedVersion);
        else settings->DeleteKey(GiftByLevelView::up);
        // The completed count is not set directly but follows from the stars: the first missions
        // get one star each and the others lose theirs, so nothing is carried over from the case
        // before.
        for (int i = 0; i < 10; ++i) MissionManager::Link->missionItems[static_cast<size_t>(i)]->Stars = i < c.completed ? 1 : 0;
        gifts->updateVersionFild = "3";
        gifts->gameObject()->SetActive(false);
        auto* map = Make("Map")->AddComponent<CountingPanel>();
        auto* menu = Make("Menu")->AddComponent<MainMenuController>();
        menu->gifts = gifts;
        menu->missionPanel = map;
        // The menu decides in this step, so its gift panel and its map have to be set by then.
        Step(1);
        EXPECT_EQ(gifts->gameObject()->activeSelf(), c.queue);
        // With a queue the count is 0 because nobody has tapped through it yet; without one the
        // menu opens the map at once.
        EXPECT_EQ(map->shown, c.queue ? 0 : 1) << "the queue opens the map when it ends";
        EXPECT_EQ(InventoryHolder::GetLastOpenedLevel(), c.completed);
        // Destroyed at once and not at the end of a frame, so the next case does not run with two
        // menus.
        engine::DestroyImmediate(menu->gameObject());
        engine::DestroyImmediate(map->gameObject());
    }
}

TEST_F(GiftQueue, TheFirstGiftEntryOfAModule) {
    // Asked with 3 while the entry was made with 1: modules are matched by their class, not by
    // that number. The answer is the index of the entry.
    EXPECT_EQ(gifts->GetLevelActivationModule(db->GetModule("RangeUp", 3)), 3);
    // No entry gives this module. The 0 is clear as an answer because entry 0 is empty.
    EXPECT_EQ(gifts->GetLevelActivationModule(db->GetModule("Mirror", 1)), 0);
}

} // namespace
