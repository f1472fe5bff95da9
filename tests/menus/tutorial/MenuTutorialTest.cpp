// The workshop hints: which bubbles each panel shows for a new player, how the
// first element, upgrade and module retire them for good, and the prompt that
// follows the first module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Element.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIFixture.h"
#include "menus/ConfirmWindow.h"
#include "menus/MenuTutorial.h"
#include "support/PlayerState.h"
#include "support/TutorialKit.h"

using namespace game;
using testing_support::BubbleTexts;
using testing_support::Texts;

namespace {

// Drives one MenuTutorial with broadcast messages and checks what comes out: the bubbles on
// screen, the flags in the settings, and the prompts and panel switches that the fixture records
// as a listener. SetUp makes the presenter before the tutorial, then gives the tutorial four
// targets to point at. The helpers Switch and Send broadcast and then run one frame, so a test
// that cares about the moment before that frame broadcasts by itself. TearDown undoes the
// listeners and the static presenter link, which would otherwise outlast the test.
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class MenuTutorialTest : public ui_test::UIFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // tutorial or inventory.
        ASSERT_NE(testing_support::MakeTutorialPresenter(engine), nullptr);
        inventory = testing_support::MakeInventory();
        tutorial = Make("MenuTutorial")->AddComponent<MenuTutorial>();
        tutorial->BasisTooltip = Target("Basis", -400, 0);
        tutorial->ElementTooltip = Target("Element", -100, 100);
        tutorial->UpgradeToolTip = Target("Upgrade", 100, 100);
        tutorial->ModuleTooltip = Target("Module", 300, -100);
        // The listeners are bound to this fixture object, and gtest makes a new one for each test.
        // TearDown must therefore remove the same event and method pairs, or the messenger would
        // keep callbacks into a destroyed fixture.
        Messenger<ConfirmAction, std::string>::AddListener(GameEvents::ShowConfirmWindow, {this, &MenuTutorialTest::OnConfirm});
        Messenger<PANEL_TYPE>::AddListener(GameEvents::SWITCH_PANEL, {this, &MenuTutorialTest::OnSwitch});
        Step(1);
    }
    void TearDown() override {
        Messenger<ConfirmAction, std::string>::RemoveListener(GameEvents::ShowConfirmWindow, {this, &MenuTutorialTest::OnConfirm});
        Messenger<PANEL_TYPE>::RemoveListener(GameEvents::SWITCH_PANEL, {this, &MenuTutorialTest::OnSwitch});
        // The link is static and a second presenter gives way to the one it holds, so a leftover
        // would get in the way of the next test's presenter.
        TutorialPresenter::Link.Reset();
    }
    // The action is stored and not run, so a test can check the state before the confirmation and
    // then call the action as the player's press would.
    void OnConfirm(ConfirmAction action, std::string text) { prompts.push_back({std::move(action), std::move(text)}); }
    void OnSwitch(PANEL_TYPE type) { switches.push_back(type); }

    // Parented to the UI root and put on the UI layer, so x and y are plain UI units and the
    // bubble needs no world camera to find its target.
    engine::GameObject* Target(const char* name, float x, float y) {
        engine::GameObject* go = Make(name, &rootObject->transform());
        go->layer = engine::Camera::kUILayer;
        go->transform().SetLocalPosition({x, y, 0});
        return go;
    }
    // The fixture listens to the same event, so every call also adds an entry to `switches`. A
    // test that compares that list must do so before it uses this helper.
    void Switch(PANEL_TYPE type) {
        Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, type, kQuiet);
        Step(1);
    }
    // The messenger is typed by its arguments, so each event must go out with its own signature.
    // An event not named in the first two branches is sent as a prototype and upgrade pair, and
    // one with other arguments needs a branch of its own. The payloads are null because these
    // tests look only at the effect of the message arriving.
    void Send(const char* event) {
        if (std::string(event) == GameEvents::UseModulePrototype)
            Messenger<ModulePrototype*>::Broadcast(event, nullptr, kQuiet);
        else if (std::string(event) == GameEvents::RemoveElementInInventory)
            Messenger<Element*>::Broadcast(event, nullptr, kQuiet);
        else
            Messenger<Prototype*, Upgrade*>::Broadcast(event, nullptr, nullptr, kQuiet);
        Step(1);
    }
    // The default of 0 makes a flag that was never written read the same as one stored as 0.
    int Stored(const char* key) { return settings->GetInt(key, 0); }

    InventoryHolder* inventory = nullptr;
    MenuTutorial* tutorial = nullptr;
    struct Prompt {
        ConfirmAction action;
        std::string text;
    };
    std::vector<Prompt> prompts;
    std::vector<PANEL_TYPE> switches;
    // Kept in the fixture because the tests put its address into the inventory's list, so it has
    // to live as long as the test does.
    Element element;
};

TEST_F(MenuTutorialTest, NewPlayerSeesTheBasisHintOnTheListAndTheSlotHintsInAPrototype) {
    Switch(PANEL_TYPE::PROTOTYPE);
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/tooltip_element_modes_and_ups"}));
    EXPECT_EQ(Stored(MenuTutorial::FirstTimeInMenuKey), 1);
    // The text alone would not show where the bubble points, so the target is compared as well.
    EXPECT_EQ(testing_support::Bubbles().front()->target.get(), tutorial->BasisTooltip.get());

    // No element owned yet: no element hint.
    Switch(PANEL_TYPE::UPGRADE);
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/tooltip_upgrade_one_basis", "tooltip/tooltip_new_module_if_take_it"}));

    // Pushed straight into the list with no message sent, so it is the next panel switch that has
    // to notice the owned element.
    inventory->inventoryElements.push_back(&element);
    Switch(PANEL_TYPE::UPGRADE);
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/tooltip_upgrade_basis", "tooltip/tooltip_upgrade_one_basis",
                                    "tooltip/tooltip_new_module_if_take_it"}));
    for (MyTooltip* b : testing_support::Bubbles()) {
        EXPECT_EQ(b->text->fontSize, 30);
        EXPECT_TRUE(b->alwaysVisable);
        // The pivot is the point of the background that rests on the target, so with Bottom the
        // bubble stands above its slot.
        EXPECT_EQ(b->background->pivot, engine::UIPivot::Bottom);
    }

    // These panels have no hints of their own, so what is checked is that the three bubbles of the
    // previous panel are taken down.
    Switch(PANEL_TYPE::MISSION);
    EXPECT_TRUE(BubbleTexts().empty());
    Switch(PANEL_TYPE::MODULE_SHOP);
    EXPECT_TRUE(BubbleTexts().empty());
}

// Each step compares the upgrade panel before and after one action. With an element owned, three
// hints are due at first, so the bubble counts go from 3 to 2, from 2 to 1 and from 1 to 0.
TEST_F(MenuTutorialTest, EachFirstActionRetiresItsHintForGoodInAnyOrder) {
    inventory->inventoryElements.push_back(&element);
    const struct {
        const char* event;
        const char* key;
        const char* hint;
    } steps[] = {
        {GameEvents::AddUpgradeToPrototype, MenuTutorial::ShowedUpgradeKey, "tooltip/tooltip_upgrade_one_basis"},
        {GameEvents::UseModulePrototype, MenuTutorial::ShowedModuleKey, "tooltip/tooltip_new_module_if_take_it"},
        {GameEvents::RemoveElementInInventory, MenuTutorial::ShowedElementKey, "tooltip/tooltip_upgrade_basis"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.event);
        Switch(PANEL_TYPE::UPGRADE);
        std::vector<std::string> before = BubbleTexts();
        EXPECT_NE(std::find(before.begin(), before.end(), engine::Localization::Get(s.hint)), before.end());
        Send(s.event);
        EXPECT_EQ(Stored(s.key), 1);
        Switch(PANEL_TYPE::UPGRADE);
        std::vector<std::string> after = BubbleTexts();
        EXPECT_EQ(std::find(after.begin(), after.end(), engine::Localization::Get(s.hint)), after.end());
        // Exactly one bubble fewer: the action must retire its own hint and leave the others
        // standing.
        EXPECT_EQ(after.size() + 1, before.size());
        // The basis hint stays due until the last of the three.
        Messenger<>::Broadcast(GameEvents::Close_TowerWindow, kQuiet);
        Step(1);
        // The element step is the last row of the table, so it is the one after which the basis
        // hint is gone. Reordering the rows means changing this condition too.
        EXPECT_EQ(BubbleTexts().size(), s.key == MenuTutorial::ShowedElementKey ? 0u : 1u);
    }
    // The list panel has not been opened in this test until now, so its hint is held back by the
    // three actions and not by an earlier visit.
    Switch(PANEL_TYPE::PROTOTYPE);
    EXPECT_TRUE(BubbleTexts().empty());
    Switch(PANEL_TYPE::UPGRADE);
    EXPECT_TRUE(BubbleTexts().empty());
}

// Both ways lead to the same basis hint, but only the switch to the list panel stores the
// first-visit flag. Closing a prototype leaves it at 0, so the visit still counts as not made.
TEST_F(MenuTutorialTest, ClosingAPrototypeShowsTheBasisHintWithoutMarkingTheList) {
    Messenger<>::Broadcast(GameEvents::Close_TowerWindow, kQuiet);
    Step(1);
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/tooltip_element_modes_and_ups"}));
    EXPECT_EQ(Stored(MenuTutorial::FirstTimeInMenuKey), 0);
}

TEST_F(MenuTutorialTest, FirstModulePromptsOnceAtTheEndOfItsFrameAndLeadsToThePrototypes) {
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, nullptr, kQuiet);
    // Nothing may happen inside the broadcast itself: both the prompt and the flag wait for the
    // frame that Step runs.
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(Stored(MenuTutorial::HasModesKey), 0);
    Step(1);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, engine::Localization::Get("tooltip/tooltip_set_module"));
    EXPECT_EQ(Stored(MenuTutorial::HasModesKey), 1);
    ASSERT_TRUE(prompts[0].action);
    prompts[0].action();
    // An exact comparison works here because the Switch helper has not been used yet, so the one
    // entry can only come from the prompt's action.
    EXPECT_EQ(switches, std::vector<PANEL_TYPE>{PANEL_TYPE::PROTOTYPE});

    // With the flag stored, the module hint names the slots and no prompt returns.
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, nullptr, kQuiet);
    // Two frames pass, so a prompt that came one frame late would be counted as well.
    Step(2);
    EXPECT_EQ(prompts.size(), 1u);
    Switch(PANEL_TYPE::UPGRADE);
    std::vector<std::string> texts = BubbleTexts();
    // The stored flag selects the text: with 0 the module hint is tooltip_new_module_if_take_it,
    // as in the tests above, and with 1 it is tooltip_module.
    EXPECT_NE(std::find(texts.begin(), texts.end(), engine::Localization::Get("tooltip/tooltip_module")), texts.end());
}

// The flag is written only at the end of the frame, so it is still 0 when the second message
// arrives and that message earns a prompt too. "Once" therefore holds from one frame to the next,
// not within a frame.
TEST_F(MenuTutorialTest, TwoModulesInOneFrameGiveTwoPrompts) {
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, nullptr, kQuiet);
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, nullptr, kQuiet);
    Step(1);
    EXPECT_EQ(prompts.size(), 2u);
}

TEST_F(MenuTutorialTest, WithoutPresenterNothingShowsAndFlagsStillCount) {
    // The frame after Destroy lets the presenter go before the first panel switch, so the tutorial
    // has to cope with a missing presenter while it still records its progress.
    engine::Destroy(TutorialPresenter::Link->gameObject());
    Step(1);
    Switch(PANEL_TYPE::PROTOTYPE);
    EXPECT_TRUE(BubbleTexts().empty());
    EXPECT_EQ(Stored(MenuTutorial::FirstTimeInMenuKey), 1);
    Send(GameEvents::UseModulePrototype);
    EXPECT_EQ(Stored(MenuTutorial::ShowedModuleKey), 1);
}

} // namespace
