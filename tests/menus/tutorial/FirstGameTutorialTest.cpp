// The first battle's hints on a small stage: which taps remove which bubble,
// and the build hint that follows the build panel until the first path build.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIFixture.h"
#include "level/DropArea.h"
#include "level/TowerCreatorView.h"
#include "menus/FirstGameTutorial.h"
#include "support/TutorialKit.h"

using namespace game;
using testing_support::BubbleTexts;
using testing_support::Texts;

namespace {

constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class FirstGameTutorialTest : public ui_test::UIFixture {
protected:
    void SetUp() override {
        ASSERT_NE(testing_support::MakeTutorialPresenter(engine), nullptr);
        auto* viewGo = Make("BuildPanel", &rootObject->transform());
        view = viewGo->AddComponent<TowerCreatorView>();
        // The tutorial is active from the start but begins its hints in the first stepped frame,
        // so every target and the view must be assigned before Step(1).
        tutorial = Make("FirstGameTutorial")->AddComponent<FirstGameTutorial>();
        tutorial->DropAreaTooltip = Target("Spot", -300, 0);
        tutorial->CoreTooltip = Target("Core", 300, 0);
        tutorial->EntranceTooltip = Target("Entrance", -500, 200);
        tutorial->EnergyTooltip = Target("Energy", -560, 326);
        tutorial->BuildTowerToolTip = Target("Card0", 400, -280);
        tutorial->TowerView = view;
        Step(1);
    }
    // The link is static and would otherwise outlive this test's presenter.
    void TearDown() override { TutorialPresenter::Link.Reset(); }

    engine::GameObject* Target(const char* name, float x, float y) {
        engine::GameObject* go = Make(name, &rootObject->transform());
        go->layer = engine::Camera::kUILayer;
        go->transform().SetLocalPosition({x, y, 0});
        return go;
    }
    // A spot that never wakes: only its flag matters here.
    DropArea* Spot(bool isDefault) {
        engine::GameObject* go = Make("Area");
        go->SetActive(false);
        auto* area = go->AddComponent<DropArea>();
        area->IsDefaultDropZone = isDefault;
        return area;
    }
    void Tap(DropArea* area) {
        Messenger<DropArea*>::Broadcast(GameEvents::CLICK_DROP_AREA, area, kQuiet);
        Step(1);
    }
    // Raises the view's event directly; the build panel itself is not opened, as the tutorial
    // follows only the event.
    void Panel(bool shown) {
        view->ShowEvent.Raise(shown);
        Step(1);
    }
    void PathBuild() {
        Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, kQuiet);
        Step(1);
    }

    TowerCreatorView* view = nullptr;
    FirstGameTutorial* tutorial = nullptr;
};

// The hints that none of the taps, panel changes or builds in these tests may remove. They are
// listed in creation order, because the comparison covers order too.
const auto kStayers = {"tooltip/first_battle_core", "tooltip/first_battle_entrance", "tooltip/first_battle_energy"};

TEST_F(FirstGameTutorialTest, StartsWithTheSpotCoreEntranceAndEnergyHintsInTheirLanguage) {
    // Texts turns the keys into the current language. The literal on the next check guards against
    // both sides returning untranslated keys and still matching.
    EXPECT_EQ(BubbleTexts(), Texts({"tooltip/first_battle_drop_zone", "tooltip/first_battle_core",
                                    "tooltip/first_battle_entrance", "tooltip/first_battle_energy"}));
    EXPECT_EQ(BubbleTexts().front(), "Tap a build spot");
    // One pivot per bubble, in creation order: spot, core, entrance, energy.
    const engine::UIPivot pivots[] = {engine::UIPivot::Left, engine::UIPivot::Bottom, engine::UIPivot::Right,
                                      engine::UIPivot::TopLeft};
    auto bubbles = testing_support::Bubbles();
    ASSERT_EQ(bubbles.size(), 4u);
    for (size_t i = 0; i < bubbles.size(); ++i) {
        EXPECT_EQ(bubbles[i]->text->pivot, pivots[i]);
        EXPECT_EQ(bubbles[i]->text->fontSize, FirstGameTutorial::FontSize);
        EXPECT_FALSE(bubbles[i]->alwaysVisable);
    }
}

TEST_F(FirstGameTutorialTest, TapOnTheDefaultSpotKeepsTheSpotHintAnyOtherRemovesIt) {
    Tap(Spot(true));
    EXPECT_EQ(BubbleTexts().size(), 4u);
    Tap(Spot(false));
    EXPECT_EQ(BubbleTexts(), Texts(kStayers));
    // The hint is already gone by now; a further tap must neither fail nor take away another
    // bubble.
    Tap(Spot(false));
    EXPECT_EQ(BubbleTexts(), Texts(kStayers));
}

TEST_F(FirstGameTutorialTest, BuildHintFollowsThePanelUntilTheFirstPathBuild) {
    Tap(Spot(false));
    // Two rounds show that closing the panel only hides the hint, and the next opening brings it
    // back.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Panel(true);
        EXPECT_EQ(BubbleTexts().back(), engine::Localization::Get("tooltip/first_battle_build"));
        EXPECT_EQ(testing_support::Bubbles().back()->text->pivot, engine::UIPivot::BottomRight);
        Panel(false);
        EXPECT_EQ(BubbleTexts(), Texts(kStayers));
    }
    Panel(true);
    // The panel is still shown, so the build alone must remove the hint. It also ends it for good:
    // the next opening adds nothing.
    PathBuild();
    EXPECT_EQ(BubbleTexts(), Texts(kStayers));
    Panel(true);
    EXPECT_EQ(BubbleTexts(), Texts(kStayers));
}

// No spot is tapped first, so the panel event alone brings up the build hint. The text is counted
// because the other four bubbles are present too; a repeated show must replace or keep the hint,
// not stack a second one that closing might miss.
TEST_F(FirstGameTutorialTest, ShowingThePanelTwiceLeavesOneBuildHint) {
    Panel(true);
    Panel(true);
    auto texts = BubbleTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), engine::Localization::Get("tooltip/first_battle_build")), 1);
}

} // namespace
