// The workshop's hints in the real menu: a player new to the workshop is shown
// the list's hint on its first card, then the slot hints in a prototype.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/storage/Settings.h"
#include "menus/MenuTutorial.h"
#include "support/TutorialKit.h"
#include "support/WorkshopKit.h"

using namespace game;

namespace {

// Taps through the real menu and checks that each hint points at the very object the player should
// use next. A bubble is found by its localized text, and its target is compared with the object at
// a known path. The order matters: the list hint must appear on opening the workshop and be gone
// once a prototype is open.
class WorkshopHints : public testing_support::WorkshopKit {
protected:
    void TearDown() override {
        WorkshopKit::TearDown();
        TutorialPresenter::Link.Reset();
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("WORKSHOP_SHOTS")) {
            EXPECT_TRUE(engine::SdlRenderBackend::SaveScreenshot(engine, std::string(dir) + "/" + name + ".png")) << name;
        }
    }
    // Null means that no bubble carries this text, which the last check uses to show that a hint
    // has gone.
    engine::GameObject* TargetOf(const std::string& text) {
        for (MyTooltip* b : testing_support::Bubbles())
            if (b->text.get() && b->text->text == text) return b->target.get();
        return nullptr;
    }
};

TEST_F(WorkshopHints, ANewPlayerIsLedFromTheListIntoAPrototype) {
    const std::string W = "MenuUI/Workshop";
    // With this flag at 0 the module hint uses the text for a player without modules, which is the
    // one looked up below.
    engine::Settings::Current().SetInt(MenuTutorial::HasModesKey, 0);
    EXPECT_TRUE(testing_support::BubbleTexts().empty()) << "no hint before the workshop opens";
    Tap("MenuUI/WorkshopButton");
    Shot("hint_list");
    const std::string basis = engine::Localization::Get("tooltip/tooltip_element_modes_and_ups");
    EXPECT_EQ(testing_support::BubbleTexts(), std::vector<std::string>{basis});
    EXPECT_EQ(TargetOf(basis), Find(W + "/List/Row0"));

    Tap(W + "/List/Row0");
    Shot("hint_configure");
    const std::string upgrade = engine::Localization::Get("tooltip/tooltip_upgrade_one_basis");
    const std::string module = engine::Localization::Get("tooltip/tooltip_new_module_if_take_it");
    EXPECT_EQ(TargetOf(upgrade), Find(W + "/Configure/Upgrade/Buy"));
    EXPECT_EQ(TargetOf(module), Find(W + "/Configure/Slot4"));
    EXPECT_EQ(TargetOf(basis), nullptr) << "the list's hint goes with the list";
}

} // namespace
