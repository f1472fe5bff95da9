// The mission map: its nodes over stored progress, paging and swipes, the
// side-story window, and the mission window's mode choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/MissionItemViewNew.h"
#include "menus/MissionPanel.h"
#include "menus/MissionWindow.h"
#include "menus/PlayGamesScript.h"
#include "menus/StoryItem.h"
#include "menus/WindowStoryPanel.h"
#include "support/MissionFieldFixture.h"

using namespace game;

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// Each test calls Build once per layout and then reads the three raw pointers it fills. From SetUp
// to TearDown the fixture listens on four message channels and writes what arrives to `heard` as
// text, so a test can compare the kind, arguments and order of messages in one assertion.
class MissionMap : public testing_support::MissionFieldFixture {
protected:
    // The map and the window over `count` missions; extra packs from the pack template.
    void Build(int count, int packs = 1) {
        // The manager has to exist before the window is placed, because the window registers
        // itself in manager->window, which the last assertion here checks.
        manager = MakeManager();
        engine::GameObject* mapObject = Place("Menu/MissionMap");
        // ASSERT macros need a void function, so Build returns nothing and hands its results over
        // through the fields.
        ASSERT_NE(mapObject, nullptr);
        map = mapObject->GetComponent<MissionPanel>();
        // The count starts at 1 because the map template brings its own first pack. With packs = 3
        // the loop adds "Pack2" and "Pack3", which end up at indices 1 and 2, before Step(1) runs.
        for (int p = 1; p < packs; ++p) {
            engine::GameObject* pack = Place("Menu/MissionPack", mapObject);
            pack->name = "Pack" + std::to_string(p + 1);
            map->packs.emplace_back(pack->GetComponent<MissionPack>());
        }
        engine::GameObject* windowObject = Place("Menu/MissionWindow");
        ASSERT_NE(windowObject, nullptr);
        window = windowObject->GetComponent<MissionWindow>();
        Step(1);
        ASSERT_EQ(manager->window.get(), window) << "the window introduced itself";
        (void)count;
    }
    // Both arguments count from zero and a page holds ten nodes, so Node(2, 4) is mission 25.
    // Neither index is checked, so the page must have been built. The result points into the map
    // and is of no use once the map is destroyed.
    MissionItemViewNew* Node(int page, int i) {
        return map->packs[static_cast<size_t>(page)]->items[static_cast<size_t>(i)].get();
    }
    // Gives one character per sprite in list order. Whether the sprite is active is tested first,
    // so a hidden one gives "-" whatever its sprite name is. Two white stars followed by another
    // sprite give "**o".
    static std::string Stars(const std::vector<engine::Ref<engine::UISprite>>& sprites) {
        std::string s;
        for (const auto& sp : sprites) s += sp->gameObject()->activeSelf() ? (sp->spriteName == MissionWindow::WhiteStar ? "*" : "o") : "-";
        return s;
    }
    // Each call builds its handlers anew, so the handler removed is a different object from the
    // one added. What the two share is the key, made of this fixture and a name; keep the names
    // the same for both calls and different from each other.
    void Listen(bool add) {
        const Messenger<bool, int>::Handler dop{engine::DelegateKey{this, "dop"}, [this](bool r, int i) {
                                                    heard.push_back("check_show_dop_plot " + std::string(r ? "true " : "false ") + std::to_string(i));
                                                }};
        const Messenger<int, int>::Handler start{engine::DelegateKey{this, "start"}, [this](int s, int e) {
                                                     heard.push_back("set_misssion_start_data " + std::to_string(s) + " " + std::to_string(e));
                                                 }};
        const Messenger<int>::Handler again{engine::DelegateKey{this, "again"},
                                            [this](int n) { heard.push_back("show_plot_again " + std::to_string(n)); }};
        const Messenger<>::Handler loading{engine::DelegateKey{this, "loading"}, [this] { heard.push_back("show_loading_view"); }};
        // Both branches must name the same four channels. The handlers capture this fixture, so
        // one that was added but not removed would write into a destroyed object during a later
        // test.
        if (add) {
            Messenger<bool, int>::AddListener(GameEvents::CheckShowDopPlot, dop);
            Messenger<int, int>::AddListener(GameEvents::SetMissionStartData, start);
            Messenger<int>::AddListener(GameEvents::ShowPlotAgain, again);
            Messenger<>::AddListener(GameEvents::ShowLoadingView, loading);
        } else {
            Messenger<bool, int>::RemoveListener(GameEvents::CheckShowDopPlot, dop);
            Messenger<int, int>::RemoveListener(GameEvents::SetMissionStartData, start);
            Messenger<int>::RemoveListener(GameEvents::ShowPlotAgain, again);
            Messenger<>::RemoveListener(GameEvents::ShowLoadingView, loading);
        }
    }
    void SetUp() override {
        MissionFieldFixture::SetUp();
        Listen(true);
    }
    void TearDown() override {
        // The reverse of SetUp: the listeners go first, while the fixture and what its base set up
        // still exist.
        Listen(false);
        MissionFieldFixture::TearDown();
    }

    // These three don't own their objects. They are null until Build, a second Build overwrites
    // them, and tests with several cases destroy the objects themselves between cases.
    MissionManager* manager = nullptr;
    MissionPanel* map = nullptr;
    MissionWindow* window = nullptr;
    // Messages gather here from SetUp on, in the order they were sent. A test that cares about
    // just one step clears the list before it.
    std::vector<std::string> heard;
};

// What one node shows: lock, stars ("*" won, "o" not, "-" hidden), hard column and story.
struct NodeLook {
    bool locked;
    // An empty `hard` means the hard column must be hidden. On a locked node `stars` is not
    // compared, so the "---" in those rows is a filler.
    std::string stars, hard;
    bool story;
};

// The cases together pin down the rules. A node is open if it is the first or if the one before is
// open and has a normal or hard star. The hard column needs an open node with three normal stars:
// two hard stars without normal ones leave it hidden. The story item needs an open node with a
// star of either kind, so a won challenge alone doesn't bring it. In the gap case mission 3 keeps
// its lock despite three stars, because mission 2 has none.
TEST_F(MissionMap, NodesShowStoredProgress) {
    struct Progress {
        int level, stars, hard;
        bool challenge;
    };
    struct Case {
        const char* name;
        // Missions missing from this list have no stored progress.
        std::vector<Progress> stored;
        std::vector<NodeLook> nodes; // the first four nodes
    } cases[] = {
        {"nothing stored", {}, {{false, "ooo", "", false}, {true, "---", "", false}, {true, "---", "", false}, {true, "---", "", false}}},
        {"three stars with two hard, then one star",
         {{1, 3, 2, false}, {2, 1, 0, false}},
         {{false, "***", "**o", true}, {false, "*oo", "", true}, {false, "ooo", "", false}, {true, "---", "", false}}},
        {"hard stars alone open the next",
         {{1, 0, 2, false}},
         {{false, "ooo", "", true}, {false, "ooo", "", false}, {true, "---", "", false}, {true, "---", "", false}}},
        {"a won challenge alone opens nothing",
         {{1, 0, 0, true}},
         {{false, "ooo", "", false}, {true, "---", "", false}, {true, "---", "", false}, {true, "---", "", false}}},
        {"a gap: locks follow the first mission without a star",
         {{1, 2, 0, false}, {3, 3, 0, false}},
         {{false, "**o", "", true}, {false, "ooo", "", false}, {true, "---", "", false}, {true, "---", "", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes what the case before stored. It has to come ahead of StoreProgress, or it would
        // erase this case's progress too.
        settings->DeleteAll();
        UseMissions(10);
        // Progress is stored before Build because the map already lays out its nodes when it is
        // created.
        for (const Progress& p : c.stored) StoreProgress(p.level, p.stars, p.hard, p.challenge);
        Build(10);
        map->Show();
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            SCOPED_TRACE("node " + std::to_string(i + 1));
            MissionItemViewNew* node = Node(0, static_cast<int>(i));
            const NodeLook& want = c.nodes[i];
            EXPECT_EQ(node->close->activeSelf(), want.locked);
            EXPECT_EQ(node->unknown->activeSelf(), want.locked);
            EXPECT_EQ(node->open->activeSelf(), !want.locked);
            EXPECT_EQ(node->container->activeSelf(), !want.locked);
            // The connecting line and its opacity follow the node's own lock. In the second case
            // node 3 is open and expects 150 and 1.0, while node 4 is locked and expects 102 and
            // 0.5.
            EXPECT_EQ(node->line->width, want.locked ? 102 : 150);
            EXPECT_FLOAT_EQ(node->openedLines[0]->color.a, want.locked ? 0.5f : 1.0f);
            EXPECT_EQ(node->IsOpened(), !want.locked);
            if (!want.locked) {
                EXPECT_EQ(Stars(node->stars), want.stars);
            }
            EXPECT_EQ(node->hardStarsContainer->activeSelf(), !want.hard.empty());
            if (!want.hard.empty()) {
                EXPECT_EQ(Stars(node->hardStars), want.hard);
            }
            EXPECT_EQ(node->storyItems[0]->activeSelf(), want.story);
            EXPECT_EQ(node->numberLabel->text, std::to_string(i + 1));
        }
        engine::DestroyImmediate(map->gameObject());
        engine::DestroyImmediate(window->gameObject());
        engine::DestroyImmediate(manager->gameObject());
        // Link is static and outlives the case, so it is emptied by hand before the next Build
        // makes another manager.
        MissionManager::Link.Reset();
    }
}

TEST_F(MissionMap, TappingNodesChoosesTheirMission) {
    UseMissions(10);
    // One star on mission 1 opens mission 2 and leaves mission 3 locked, which gives one node of
    // each kind to tap.
    StoreProgress(1, 1);
    Build(10);
    map->Show();
    Node(0, 2)->OnClick(); // locked: nothing
    EXPECT_FALSE(manager->selectMission);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    Node(0, 1)->OnClick();
    ASSERT_TRUE(manager->selectMission);
    EXPECT_EQ(manager->selectMission->Level, 2);
    EXPECT_EQ(manager->MissionT, MissionType::NORMAL);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(window->levelLabel->text, "Level 2");
    // The list has not been cleared since SetUp, so a single entry also proves that the locked tap
    // sent nothing. The second number depends on the mission: 92 for mission 2 here, 91 for
    // mission 1 in the start-choice test.
    EXPECT_EQ(heard, (std::vector<std::string>{"set_misssion_start_data 10 92"}));
    // The endless button chooses the endless mission with its own start data.
    heard.clear();
    map->StartInfinityWave();
    EXPECT_EQ(manager->MissionT, MissionType::INFINITY_MODE);
    // The endless mission carries level -1, and the window shows the infinity sign in place of
    // that number.
    EXPECT_EQ(manager->selectMission->Level, -1);
    EXPECT_EQ(window->levelLabel->text, "Level \u221e");
    EXPECT_EQ(heard, (std::vector<std::string>{"set_misssion_start_data 20 120"}));
}

TEST_F(MissionMap, PagesOfTenWithTheStoredPage) {
    UseMissions(25);
    // Stars on all of missions 1 to 10 open mission 11, the first of page 2, and leave mission 21,
    // the first of page 3, locked. The side-plot checks below rest on that difference.
    for (int level = 1; level <= 10; ++level) StoreProgress(level, 1);
    // 25 missions at ten a page need three pages, so three packs are built.
    Build(25, 3);
    map->Show();
    EXPECT_EQ(map->counMap, 3);
    EXPECT_EQ(map->lastPosition, 0) << "no stored page opens the first";
    EXPECT_FALSE(map->leftButton->activeSelf());
    EXPECT_TRUE(map->rightButton->activeSelf());
    EXPECT_TRUE(map->packs[0]->gameObject()->activeSelf());
    int shown = 0;
    for (int i = 0; i < 10; ++i) shown += Node(2, i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 5) << "page 3 holds missions 21 to 25";

    map->RightClick();
    EXPECT_EQ(heard, (std::vector<std::string>{"check_show_dop_plot false 0"})) << "mission 11 is open";
    // The page is stored counting from zero and as soon as it is turned, before the slide has run.
    // The default of -1 would show that nothing was stored.
    EXPECT_EQ(settings->GetInt(GameEvents::LastIndexWindow, -1), 1);
    EXPECT_TRUE(map->leftButton->activeSelf());
    // A page turn slides over several frames; one second is enough for it to finish, so the
    // positions below are final.
    StepSeconds(1.0f);
    EXPECT_FALSE(map->packs[0]->gameObject()->activeSelf()) << "the old page hides when the slide ends";
    EXPECT_FLOAT_EQ(map->packs[1]->transform()->localPosition().x, 0);
    heard.clear();
    map->LeftClick();
    EXPECT_TRUE(heard.empty()) << "paging back tells no side plot";
    StepSeconds(1.0f);
    map->RightClick();
    // No time passes between the two clicks, so this one arrives while the first slide is still
    // running and must count all the same: page 0 to 1 to 2.
    map->RightClick();
    EXPECT_EQ(map->lastPosition, 2);
    EXPECT_FALSE(map->rightButton->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"check_show_dop_plot false 0"}))
        << "page 2 again asks for its side plot (the queue tells it once); mission 21 is locked";
    map->RightClick();
    EXPECT_EQ(map->lastPosition, 2) << "the last page stays";

    // A stored page outside the map is clamped; the map reopens on the last page seen.
    settings->SetInt(GameEvents::LastIndexWindow, 7);
    map->Show();
    EXPECT_EQ(map->lastPosition, 2);
}

// Forward and straight back within one slide: the page brought back must stay shown.
TEST_F(MissionMap, PagingBackDuringASlideKeepsThePage) {
    UseMissions(25);
    Build(25, 3);
    map->Show();
    map->RightClick();
    // Five frames leave the first slide unfinished, so the click back interrupts it.
    Step(5);
    map->LeftClick();
    StepSeconds(1.0f);
    EXPECT_EQ(map->lastPosition, 0);
    // The forward slide was due to hide this page at its end. If that ending still took effect
    // after the click back, the current page would vanish.
    EXPECT_TRUE(map->packs[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(map->packs[0]->transform()->localPosition().x, 0);
    EXPECT_FALSE(map->packs[1]->gameObject()->activeSelf());
}

TEST_F(MissionMap, ASwipeLongerThan150UnitsPages) {
    UseMissions(25);
    Build(25, 3);
    map->Show();
    struct Case {
        // The cases run in order on one map, so `page` is where the map stands after all swipes so
        // far. A negative dx moves to the next page, a positive one back, and exactly 150 either
        // way does nothing.
        float dx;
        int page;
    } cases[] = {{-150, 0}, {-151, 1}, {150, 1}, {151, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Two drags on a node, then the release.
        Node(map->lastPosition, 0)->OnDrag({c.dx / 2, 3});
        // The distance is split in two so that the drags must be added up: -151 comes as twice
        // -75.5, and neither half would page alone. The sum must also start afresh after each
        // release, otherwise -150, -151 and 150 would add up to -151 and the third case would
        // page.
        Node(map->lastPosition, 0)->OnDrag({c.dx / 2, -3});
        Node(map->lastPosition, 0)->OnPress(false);
        EXPECT_EQ(map->lastPosition, c.page);
        StepSeconds(1.0f);
    }
}

// The gift queue opens over the map before its first Show: it must show the player's progress.
TEST_F(MissionMap, TheMapIsLaidOutWhenCreated) {
    UseMissions(10);
    StoreProgress(1, 2);
    Build(10);
    // Show has not been called here, so these looks come from the layout made at creation.
    EXPECT_FALSE(Node(0, 0)->close->activeSelf());
    EXPECT_EQ(Stars(Node(0, 0)->stars), "**o");
    EXPECT_TRUE(Node(0, 2)->close->activeSelf());
    EXPECT_FALSE(Node(0, 2)->open->activeSelf());
    EXPECT_FALSE(map->rightButton->activeSelf()) << "one page";
    EXPECT_FALSE(Node(0, 0)->GetComponent<engine::BoxCollider>()->enabled()) << "its buttons stay off until shown";
}

TEST_F(MissionMap, HideTurnsTheMapsButtonsOff) {
    UseMissions(10);
    Build(10);
    map->Show();
    auto* collider = Node(0, 0)->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->enabled());
    map->Hide();
    EXPECT_FALSE(collider->enabled());
    // Hiding switches off the map's own colliders as well as those of the nodes.
    EXPECT_FALSE(map->mainColliders[0]->enabled());
    EXPECT_TRUE(map->gameObject()->activeSelf()) << "the map stays drawn";
}

TEST_F(MissionMap, StoryItemsOpenTheStoryWindow) {
    UseMissions(10);
    // The story item appears once its mission has a star, so without this line there would be
    // nothing to click.
    StoreProgress(1, 2);
    Build(10);
    map->Show();
    WindowStoryPanel* story = map->storyPanel.get();
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->gameObject()->activeSelf());
    Node(0, 0)->storyItems[0]->GetComponent<StoryItem>()->OnClick();
    EXPECT_TRUE(story->gameObject()->activeSelf());
    EXPECT_EQ(story->titleLabel->text, "Field notes 1");
    // rfind with start position 0 can match at the very beginning and nowhere else, which makes
    // this a test for the prefix; the text after it is left open.
    EXPECT_EQ(story->messageLabel->text.rfind("Notes from the road to mission 1:", 0), 0u);
    story->OnClick();
    EXPECT_FALSE(story->gameObject()->activeSelf());
}

// The window for a choice: its columns, size, challenge button and start label.
TEST_F(MissionMap, TheWindowShowsTheChoice) {
    struct Case {
        const char* name;
        int stars, hard;
        bool hasChallenge, challengeWon;
        bool endless;
        int best; // stored best endless level
        int width, height;
        bool hardColumn;
        // The normal column sits in the middle at 0 when it is alone and moves to -165 when the
        // hard column shares the wider window.
        float normalX;
        const char* challenge; // "hidden", "open", "won"
        const char* start;
        // The restart button goes with a "Continue" label: a best of 12 gives "Continue (10)", the
        // button and a window 690 high, while a best of 4 gives plain "Start" at the usual 570.
        bool restart;
        // `hardStars` is compared just in the case that shows the hard column.
        std::string normal, hardStars;
    } cases[] = {
        {"two stars", 2, 0, false, false, false, 0, 600, 570, false, 0, "hidden", "Start", false, "**o", ""},
        {"three stars open the hard column", 3, 1, true, false, false, 0, 730, 570, true, -165, "open", "Start", false, "***", "*oo"},
        {"a won challenge is greyed", 1, 0, true, true, false, 0, 600, 570, false, 0, "won", "Start", false, "*oo", ""},
        {"endless with a best of 12 continues from 10", 0, 0, false, false, true, 12, 600, 690, false, 0, "hidden", "Continue (10)", true, "---", ""},
        {"endless with a best of 4 starts", 0, 0, false, false, true, 4, 600, 570, false, 0, "hidden", "Start", false, "---", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->DeleteAll();
        settings->SetInt(PlayGamesScript::INFINITY_TAG, c.best);
        // The unary plus turns the lambda into a plain function pointer, so both branches have a
        // pointer type. With null no mission offers a challenge, and the button is expected to be
        // hidden.
        UseMissions(3, c.hasChallenge ? +[](int) { return true; } : nullptr);
        StoreProgress(1, c.stars, c.hard, c.challengeWon);
        Build(3);
        map->Show();
        if (c.endless) map->StartInfinityWave();
        else Node(0, 0)->OnClick();
        ASSERT_TRUE(window->gameObject()->activeSelf());
        auto* bg = window->bgTexture.get();
        EXPECT_EQ(bg->width, c.width);
        EXPECT_EQ(bg->height, c.height);
        EXPECT_EQ(window->hardMode->activeSelf(), c.hardColumn);
        EXPECT_FLOAT_EQ(window->normalMode->transform().localPosition().x, c.normalX);
        // The button itself is asked first, because the "won" mark says something only while the
        // button is shown.
        const std::string state = !window->challengeButton->gameObject()->activeSelf() ? "hidden"
                                  : window->challengeComplete->activeSelf()             ? "won"
                                                                                        : "open";
        EXPECT_EQ(state, c.challenge);
        if (state == "won") {
            EXPECT_FLOAT_EQ(window->challengeButton->color.r, 0.5f);
        }
        if (state == "open") {
            EXPECT_FLOAT_EQ(window->challengeButton->color.r, 1.0f);
        }
        EXPECT_EQ(window->firstButtonLabel->text, c.start);
        EXPECT_EQ(window->restartInfinityButton->activeSelf(), c.restart);
        EXPECT_EQ(window->DialogButton->activeSelf(), !c.endless);
        EXPECT_EQ(Stars(window->stars), c.normal);
        if (c.hardColumn) {
            EXPECT_EQ(Stars(window->hardStarsSprites), c.hardStars);
        }
        const std::string counts = window->airCount->text + "|" + window->fireCount->text;
        EXPECT_EQ(counts, c.endless ? "-  \u221e|-  \u221e" : "-  0|-  6") << "from the level's unit pool";
        EXPECT_EQ(window->wavesLabel->text, c.endless ? "Waves \u221e" : "Waves 3");
        // The next case builds its own three objects, so these go at once, and the manager's
        // static link with them.
        engine::DestroyImmediate(map->gameObject());
        engine::DestroyImmediate(window->gameObject());
        engine::DestroyImmediate(manager->gameObject());
        MissionManager::Link.Reset();
    }
}

// Each start choice of the window: the mode chosen, the start data sent and what is stored.
TEST_F(MissionMap, TheWindowsStartChoices) {
    struct Case {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. Null marks the
        // story replay, which the loop calls by name.
        void (*button)(MissionWindow&);
        bool endless;
        MissionType mode;
        // The list includes the message sent by choosing the mission, before the button is
        // pressed. That is why the challenge row has two start messages: "10 91" from the node
        // tap, then "5 141" from the button, which replaces it.
        std::vector<std::string> heard;
        // Equals the first number of the last start data sent: 10 for normal and hard, 5 for the
        // challenge, 20 for endless.
        int startSoul;
        int best; // stored best endless level after the click
    } cases[] = {
        {"start", [](MissionWindow& w) { w.OnStartButtonClick(); }, false, MissionType::NORMAL,
         {"set_misssion_start_data 10 91", "show_loading_view"}, 10, 7},
        {"hard", [](MissionWindow& w) { w.StartHardLevel(); }, false, MissionType::HARD,
         {"set_misssion_start_data 10 91", "show_loading_view"}, 10, 7},
        {"challenge", [](MissionWindow& w) { w.StartChallengeLevel(); }, false, MissionType::CHALIENGE,
         {"set_misssion_start_data 10 91", "set_misssion_start_data 5 141", "show_loading_view"}, 5, 7},
        {"endless restart", [](MissionWindow& w) { w.OnRestartClick(); }, true, MissionType::INFINITY_MODE,
         {"set_misssion_start_data 20 120", "show_loading_view"}, 20, 0},
        {"story again", nullptr, false, MissionType::NORMAL,
         {"set_misssion_start_data 10 91", "show_plot_again 1"}, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->DeleteAll();
        // A best other than zero makes a reset visible: the endless restart must bring it to 0 and
        // the other choices must leave the 7 alone.
        settings->SetInt(PlayGamesScript::INFINITY_TAG, 7);
        UseMissions(3, +[](int) { return true; });
        // Three stars open the hard column, and the line above gives every mission a challenge, so
        // the window offers each of the choices tried here.
        StoreProgress(1, 3);
        Build(3);
        map->Show();
        // Drops whatever building and showing the map sent, so the comparison covers the choice
        // and the button alone.
        heard.clear();
        if (c.endless) map->StartInfinityWave();
        else Node(0, 0)->OnClick();
        // No button: the story replay, which starts nothing.
        if (c.button) c.button(*window);
        else window->OnShowPlotAgainClick();
        EXPECT_EQ(manager->MissionT, c.mode);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(settings->GetInt(GameEvents::StartSoul, 0), c.startSoul);
        // The default of -1 tells a best that was reset to 0 from one that was deleted.
        EXPECT_EQ(settings->GetInt(PlayGamesScript::INFINITY_TAG, -1), c.best);
        const bool starts = c.button != nullptr;
        EXPECT_EQ(window->gameObject()->activeSelf(), !starts) << "a start closes the window";
        engine::DestroyImmediate(map->gameObject());
        engine::DestroyImmediate(window->gameObject());
        engine::DestroyImmediate(manager->gameObject());
        MissionManager::Link.Reset();
    }
}

} // namespace
