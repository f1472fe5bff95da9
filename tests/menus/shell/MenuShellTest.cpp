// The menu shell: panel switching with its stack, the confirmation dialog, the
// loading overlay and the loader scene's wait.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Localization.h"
#include "engine/ui/UILabel.h"
#include "menus/ConfirmWindow.h"
#include "menus/LoadingMainMenuScene.h"
#include "menus/LoadingPanelView.h"
#include "menus/MainMenuController.h"
#include "menus/NewsElement.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Checks the menu's panels, dialog, overlay, loader and news cell on objects built by hand: a test
// wires the public fields, sends the game's own messages or calls a method, and reads back what is
// active, journalled or logged. The fake panels write into one journal owned by the fixture, so
// the order of calls across panels can be compared as a single list. The dialog and the overlay
// are wired while switched off and then activated, so that their start-up finds its fields set.
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// A panel that writes "Show <name>" and "Hide <name>" into a shared journal.
class FakePanel : public PanelView {
public:
    // Borrowed from the fixture and used without a null check, so it must be set before the
    // controller first shows or hides the panel.
    std::vector<std::string>* journal = nullptr;
    void Show() override { journal->push_back("Show " + gameObject()->name); }
    void Hide() override { journal->push_back("Hide " + gameObject()->name); }
};

// Supplies a controller with three fake panels that report into the same journal.
class MenuShell : public testing_support::EngineFixture {
protected:
    // The panels are attached after the component is added but before a frame has passed, which is
    // early enough for the controller's first frame. The names given here are the ones the journal
    // shows.
    MainMenuController* MakeController() {
        auto* c = Make("Menu")->AddComponent<MainMenuController>();
        c->missionPanel = Panel("map");
        c->prototypePanel = Panel("prototypes");
        c->moduleShop = Panel("shop");
        return c;
    }
    FakePanel* Panel(const char* name) {
        auto* p = Make(name)->AddComponent<FakePanel>();
        p->journal = &journal;
        return p;
    }
    static void Switch(PANEL_TYPE t) { Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, t, kQuiet); }
    std::vector<std::string> journal;
};

TEST_F(MenuShell, SwitchPanelKeepsAStackAndShowsOnePanel) {
    using P = PANEL_TYPE;
    // Hides the fixture's Step() inside this test. No frame passes here, so a switch has to take
    // effect within the broadcast itself.
    struct Step {
        P type;
        std::vector<std::string> calls;
        std::vector<P> stack;
        P current;
    };
    // The steps of a case share one menu, so each stack grows out of the one before. The shop is
    // pushed over the current panel and hides nothing: [PROTOTYPE] becomes [PROTOTYPE,
    // MODULE_SHOP], and going back drops the shop and shows the prototypes again. MISSION,
    // PROTOTYPE and UPGRADE start the stack anew, so UPGRADE after PROTOTYPE leaves [UPGRADE].
    // Going back with one entry shows the map and leaves LAST_ACTIV_WINDOW itself as the only
    // entry.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"back from the map alone", {{P::MISSION, {"Hide prototypes", "Hide shop", "Show map"}, {P::MISSION}, P::MISSION},
                                     {P::LAST_ACTIV_WINDOW, {"Show map"}, {P::LAST_ACTIV_WINDOW}, P::LAST_ACTIV_WINDOW}}},
        {"shop over the prototype list and back",
         {{P::PROTOTYPE, {"Hide map", "Hide shop", "Show prototypes"}, {P::PROTOTYPE}, P::PROTOTYPE},
          {P::MODULE_SHOP, {"Show shop"}, {P::PROTOTYPE, P::MODULE_SHOP}, P::MODULE_SHOP},
          {P::LAST_ACTIV_WINDOW, {"Hide map", "Hide shop", "Show prototypes"}, {P::PROTOTYPE}, P::PROTOTYPE}}},
        {"a type already on the stack is not pushed again",
         {{P::MISSION, {"Hide prototypes", "Hide shop", "Show map"}, {P::MISSION}, P::MISSION},
          {P::MODULE_SHOP, {"Show shop"}, {P::MISSION, P::MODULE_SHOP}, P::MODULE_SHOP},
          {P::MODULE_SHOP, {"Show shop"}, {P::MISSION, P::MODULE_SHOP}, P::MODULE_SHOP}}},
        // The configure screen is its own panel: the map is neither shown nor re-initialised under it.
        {"the configure screen leaves the map alone",
         {{P::PROTOTYPE, {"Hide map", "Hide shop", "Show prototypes"}, {P::PROTOTYPE}, P::PROTOTYPE},
          {P::UPGRADE, {"Hide shop"}, {P::UPGRADE}, P::UPGRADE},
          {P::MODULE_SHOP, {"Show shop"}, {P::UPGRADE, P::MODULE_SHOP}, P::MODULE_SHOP},
          {P::LAST_ACTIV_WINDOW, {"Hide shop"}, {P::UPGRADE}, P::UPGRADE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each case, so the stack starts empty.
        MainMenuController* menu = MakeController();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            journal.clear();
            Switch(c.steps[i].type);
            EXPECT_EQ(journal, c.steps[i].calls);
            EXPECT_EQ(menu->lastActivPanel, c.steps[i].stack);
            EXPECT_EQ(MainMenuController::CurrentPanel, c.steps[i].current);
        }
        // Only the menu is destroyed, its panels stay. If it kept listening, its panels would
        // write into the journal of the next case as well.
        engine::DestroyImmediate(menu->gameObject());
        journal.clear();
        Switch(PANEL_TYPE::MISSION);
        EXPECT_TRUE(journal.empty()) << "a destroyed menu hears no switch";
    }
}

TEST_F(MenuShell, FirstFrameSendsBalancesOverlayMapAndMusic) {
    std::vector<std::string> heard;
    // The handlers are kept in variables because removing one takes the same handler again. The
    // keys differ by their text, as the owner is the same for all three.
    const Messenger<>::Handler start{engine::DelegateKey{this, "s"}, [&] { heard.push_back("call_start_data"); }};
    const Messenger<>::Handler hide{engine::DelegateKey{this, "h"}, [&] { heard.push_back("hide_loading_view"); }};
    const Messenger<std::string, bool, float>::Handler music{
        engine::DelegateKey{this, "m"}, [&](std::string n, bool loop, float v) {
            // std::to_string writes six decimals, so a volume of 0.1 gives "0.100000" and its
            // first three characters "0.1".
            heard.push_back("Play_music " + n + (loop ? " loop " : " once ") + std::to_string(v).substr(0, 3));
        }};
    // Subscribed before the controller exists, so that nothing sent during its creation or first
    // frame is missed.
    Messenger<>::AddListener(GameEvents::CallStartData, start);
    Messenger<>::AddListener(GameEvents::HideLoadingView, hide);
    Messenger<std::string, bool, float>::AddListener(GameEvents::PlayMusic, music);
    MakeController();
    Step(1);
    // The handlers refer to the local list `heard` and must be gone before this test returns.
    Messenger<>::RemoveListener(GameEvents::CallStartData, start);
    Messenger<>::RemoveListener(GameEvents::HideLoadingView, hide);
    Messenger<std::string, bool, float>::RemoveListener(GameEvents::PlayMusic, music);
    EXPECT_EQ(heard, (std::vector<std::string>{"call_start_data", "hide_loading_view", "Play_music ph1_USSR1 loop 0.1"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"Hide prototypes", "Hide shop", "Show map"}));
}

// Builds the dialog with its two buttons and its message label, and leaves it closed for the test
// to open.
class ConfirmDialog : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        auto* go = Make("Confirm");
        go->SetActive(false);
        window = go->AddComponent<ConfirmWindow>();
        cancel = Make("Cancel", &go->transform());
        confirm = Make("Confirm", &go->transform());
        // Uneven coordinates on purpose of the check: opening may change x alone, so y = -110 and
        // z = 3 have to come through untouched.
        confirm->transform().SetLocalPosition({55, -110, 3});
        label = Make("Message", &go->transform())->AddComponent<engine::UILabel>();
        window->negativButton = cancel;
        window->positivButton = &confirm->transform();
        window->messageLabel = label;
        go->SetActive(true);
    }
    // An empty action is a valid request and asks for a plain notice without a choice.
    static void Open(ConfirmAction action, const std::string& text) {
        Messenger<ConfirmAction, std::string>::Broadcast(GameEvents::ShowConfirmWindow, std::move(action), text, kQuiet);
    }
    ConfirmWindow* window = nullptr;
    engine::GameObject* cancel = nullptr;
    engine::GameObject* confirm = nullptr;
    engine::UILabel* label = nullptr;
};

TEST_F(ConfirmDialog, WithAndWithoutAnAction) {
    // SetUp ends by activating the object, so the window must have hidden itself while starting
    // up.
    EXPECT_FALSE(window->gameObject()->activeSelf()) << "hidden once created";
    int runs = 0;
    struct Case {
        bool action;
        bool confirmed;
        bool cancelShown;
        float confirmX;
        // With an action the cancel button shows and confirm moves aside to x = -192; without one
        // cancel is hidden and confirm sits at 0. The third row returns to the first layout, so
        // the second must leave nothing behind. Confirming without an action just closes the
        // window, and closing with one must not run it.
        int runs;
    } cases[] = {{true, true, true, -192, 1}, {false, true, false, 0, 0}, {true, false, true, -192, 0}};
    for (const Case& c : cases) {
        runs = 0;
        Open(c.action ? ConfirmAction([&] { ++runs; }) : ConfirmAction(), "Buy it?");
        EXPECT_TRUE(window->gameObject()->activeSelf());
        EXPECT_EQ(cancel->activeSelf(), c.cancelShown);
        EXPECT_EQ(confirm->transform().localPosition(), (engine::Vector3{c.confirmX, -110, 3}));
        EXPECT_EQ(label->text, "Buy it?");
        if (c.confirmed) window->ConfirmClick();
        else window->CloseClick();
        EXPECT_FALSE(window->gameObject()->activeSelf());
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(window->confirmAction) << "the action is forgotten when hidden";
    }
}

TEST_F(ConfirmDialog, TheSecondOfTwoOpeningsHolds) {
    std::string ran;
    // Both actions append to one string, so running the two would give "firstsecond" and running
    // the older one "first".
    Open([&] { ran += "first"; }, "one");
    Open([&] { ran += "second"; }, "two");
    EXPECT_EQ(label->text, "two");
    window->ConfirmClick();
    EXPECT_EQ(ran, "second");
}

TEST_F(MenuShell, OverlayShowsATipAndHides) {
    auto* go = Make("Overlay");
    go->SetActive(false);
    auto* view = go->AddComponent<LoadingPanelView>();
    auto* tip = Make("Tip", &go->transform())->AddComponent<engine::UILabel>();
    view->messageOfSpeaker = tip;
    go->SetActive(true);
    // Hiding switches the object off, yet the next ShowLoadingView has to bring it back, so the
    // view must go on listening while inactive.
    Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
    EXPECT_FALSE(go->activeSelf());
    // Set before the texts are collected, since the expected tips and the label must come from the
    // same language.
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    std::set<std::string> tips, seen;
    for (const char* key : LoadingPanelView::messagesKeys) tips.insert(engine::Localization::Get(std::string("loading/") + key));
    // A set merges equal texts, so two keys sharing one text would make it smaller than ten.
    ASSERT_EQ(tips.size(), 10u) << "ten different tips, each with its text";
    for (int i = 0; i < 60; ++i) {
        Messenger<>::Broadcast(GameEvents::ShowLoadingView, kQuiet);
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(tips.count(tip->text), 1u) << tip->text;
        seen.insert(tip->text);
    }
    // With an even draw among ten tips, 60 shows that hit five or fewer are practically
    // impossible, so the check does not depend on luck.
    EXPECT_GT(seen.size(), 5u) << "the tip is chosen at random";
}

TEST_F(MenuShell, LoaderWaitsThreeRealSecondsThenLoadsTheMenu) {
    auto* loader = Make("Loader")->AddComponent<LoadingMainMenuScene>();
    (void)loader;
    engine::Time::SetTimeScale(0); // a paused game does not hold the loader
    StepSeconds(2.9f);
    // The log entry marks the start of the load. None may be there after 2.9 s, and exactly one
    // after 2.9 + 0.2 = 3.1 s, which puts the start between the two.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SceneLoadStartMainMenuScene"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SceneLoadStartMainMenuScene"), 1);
}

TEST_F(MenuShell, ANewsCellShowsItsTitleAndItsUnreadMark) {
    auto* cell = Make("News")->AddComponent<NewsElement>();
    auto* mark = Make("Unread", &cell->gameObject()->transform());
    cell->titlle = Make("Title", &cell->gameObject()->transform())->AddComponent<engine::UILabel>();
    // Despite its name this object marks an unread item: it is active when `read` is false.
    cell->readChecker = mark;
    // Unread comes first and read second on the same cell, so the second pass shows that new data
    // can also take the mark away.
    for (bool read : {false, true}) {
        cell->SetData("Patch notes", read, "What changed");
        EXPECT_EQ(mark->activeSelf(), !read);
        EXPECT_EQ(cell->titlle->text, "Patch notes");
        EXPECT_EQ(cell->titlleString, "Patch notes");
        EXPECT_EQ(cell->descritprion, "What changed");
    }
}

} // namespace
