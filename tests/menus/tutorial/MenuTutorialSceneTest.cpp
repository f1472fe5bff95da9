// The workshop hints on a stand-in of the workshop's screens: each bubble
// points at its slot and stays on the screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/render/Screen.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "menus/MenuTutorial.h"
#include "menus/PanelView.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "support/TutorialKit.h"

using namespace game;

namespace {

class MenuTutorialSceneTest : public testing_support::EngineFixture {
protected:
    void TearDown() override { TutorialPresenter::Link.Reset(); }
    void Switch(PANEL_TYPE type) {
        Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, type, MessengerMode::DONT_REQUIRE_LISTENER);
        Step(2);
        // TD_SHOTS=dir keeps a picture of each step for a look.
        if (const char* dir = std::getenv("TD_SHOTS"))
            engine::SdlRenderBackend::SaveScreenshot(engine, std::string(dir) + "/menu_tutorial_" +
                                                                 std::to_string(static_cast<int>(type)) + ".png");
    }
    // Each bubble points at the hint spot of the slot named `slot`, on the screen.
    void ExpectOnScreenAt(const char* slot) {
        for (MyTooltip* b : testing_support::Bubbles()) {
            if (b->target->transform().parent()->gameObject()->name != slot) continue;
            EXPECT_LE(std::abs(b->pos.x), 640.0f) << slot;
            EXPECT_LE(std::abs(b->pos.y), 360.0f) << slot;
            return;
        }
        ADD_FAILURE() << "no bubble at " << slot;
    }
};

TEST_F(MenuTutorialSceneTest, NewPlayerSeesTheListHintThenTheSlotHints) {
    engine::Screen::SetResolution(1280, 720);
    ASSERT_TRUE(testing_support::UseGameTexts());
    ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestMenuTutorial"));
    Step(2);
    Switch(PANEL_TYPE::PROTOTYPE);
    EXPECT_EQ(testing_support::BubbleTexts(), testing_support::Texts({"tooltip/tooltip_element_modes_and_ups"}));
    ExpectOnScreenAt("Card0");
    Switch(PANEL_TYPE::UPGRADE);
    EXPECT_EQ(testing_support::BubbleTexts(),
              testing_support::Texts({"tooltip/tooltip_upgrade_one_basis", "tooltip/tooltip_new_module_if_take_it"}));
    ExpectOnScreenAt("Upgrade");
    ExpectOnScreenAt("Module");
    EXPECT_FALSE(log.Contains("wtf"));
}

} // namespace
