// The workshop with the mouse alone: a module bought in the shop, set into a
// prototype and levelled, an element chosen, and the next battle's build
// panel and tower panel showing the changed tower. With WORKSHOP_SHOTS set to
// a folder, each screen on the way is also saved there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/TowerBase.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/ui/UILabel.h"
#include "support/WorkshopKit.h"

using namespace game;

namespace {

class WorkshopRoad : public testing_support::WorkshopKit {
protected:
    void Shot(const char* name) {
        const char* dir = std::getenv("WORKSHOP_SHOTS");
        if (!dir) return;
        EXPECT_TRUE(engine::SdlRenderBackend::SaveScreenshot(engine, std::string(dir) + "/" + name + ".png")) << name;
    }
    std::string Text(const std::string& path) const { return Get<engine::UILabel>(path)->text; }
};

TEST_F(WorkshopRoad, BuySetLevelAndSeeItInTheNextBattle) {
    const std::string W = "MenuUI/Workshop", C = W + "/Configure";
    // What battles and gifts would have given.
    Messenger<std::string>::Broadcast(GameEvents::OpenModule, std::string("DamageUp"), kQuiet);
    SetCrystals(15);
    SetGold(200);
    GiveElement(ElementType::Fire);
    Step(2);

    Tap("MenuUI/WorkshopButton");
    Shot("workshop");
    Tap(W + "/List/Shop");
    Tap(W + "/Shop/Grid/DamageUp");
    Shot("shop");
    Tap(W + "/Shop/BuyWindow/Buy");
    Tap("MenuUI/ConfirmWindow/Confirm");
    EXPECT_EQ(Inventory().Crystals(), 0);
    ASSERT_EQ(Owned("DamageUp", 1), 1);
    Tap(W + "/Shop/Close");
    ASSERT_TRUE(Shown(W + "/List"));

    Tap(W + "/List/Row0");
    ASSERT_TRUE(Shown(C));
    Tap(C + "/Help/Ok");
    Shot("upgrade");
    Tap(C + "/Slot0");
    Tap(C + "/Module/Inventory/Grid/DamageUp_1");
    EXPECT_EQ(Text(C + "/Module/Level"), "Level 1");
    Tap(C + "/Module/LevelUp");
    EXPECT_EQ(Text(C + "/Module/Level"), "Level 2");
    Shot("module");
    Tap(C + "/Module/Info");
    ASSERT_TRUE(Shown(W + "/Interaction"));
    Step(3);
    Shot("interaction");
    Tap(W + "/Interaction/Close");
    Tap(C + "/ElementFrame");
    Tap(C + "/Element/PickFire");
    Shot("element");
    Tap(C + "/Close");
    Shot("workshop_after");
    EXPECT_EQ(SlotText(Proto(0), 0), "DamageUp_2");
    EXPECT_EQ(Proto(0).MyElement->EType, ElementType::Fire);
    EXPECT_EQ(Inventory().Gold(), 0);

    // The next battle.
    ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelBuild"));
    StepSeconds(0.5f);
    Tap("DropAreas/Side0");
    StepSeconds(0.4f);
    Shot("battle_build_panel");
    EXPECT_EQ(Text("UI/BuildPanel/TowersPack/Card0/Cost"), std::to_string(Proto(0).GetBaseCost()));
    Tap("UI/BuildPanel/TowersPack/Card0");
    StepSeconds(2.0f);
    TowerBase* tower = BuiltTower();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(SlotText(*tower->MyPrototype, 0), "DamageUp_2");
    EXPECT_EQ(tower->GetNextTowerStats().MyElementType, ElementType::Fire);
}

} // namespace
