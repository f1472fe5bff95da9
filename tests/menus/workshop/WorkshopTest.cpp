// The workshop over the real menu and stores, driven by taps: basis upgrades
// and module level-ups bought with gold, modules set into slots, elements
// chosen from those owned; each refused when the balance cannot pay and
// granted once when it can, checked again after the stores are reopened; and
// the changed prototype reaching a tower built in the next battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/TowerBase.h"
#include "core/MyAssetStaticManager.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/ModulePanel.h"
#include "menus/PrototypeConfigure.h"
#include "menus/UpgradePanel.h"
#include "support/WorkshopKit.h"

using namespace game;

namespace {

// Taps through the workshop and checks each purchase or change twice: right after the tap, and
// again after Reopen has loaded the stores anew. The helpers open prototype 0 and fill its slot 0,
// so most tests start by giving gold, modules or elements and then calling OpenPrototype0. Table
// tests run their cases on one fixture, so each case has to set or clear the state the previous
// one left. The last part of the class's tests goes beyond the panels, to a built tower, the
// element code and slot marks.
class Workshop : public testing_support::WorkshopKit {
protected:
    static constexpr const char* Conf = "MenuUI/Workshop/Configure";
    std::string C(const std::string& rest) const { return std::string(Conf) + "/" + rest; }

    // The main menu's workshop button, then a tap on prototype 0 and the help dismissed.
    void OpenPrototype0() {
        // Starts from the main menu, so after a Reopen it has to be called again before any tap
        // inside the prototype.
        Tap("MenuUI/WorkshopButton");
        ASSERT_TRUE(Shown("MenuUI/Workshop/List"));
        Tap("MenuUI/Workshop/List/Row0");
        ASSERT_TRUE(Shown(Conf));
        // The help is not up on every visit, so it is dismissed only when shown; the taps that
        // follow are meant for the panel itself.
        if (Shown(C("Help"))) Tap(C("Help/Ok"));
    }
    // The cell is named by class and level, as in DamageUp_1. The prototype must be open and the
    // module in the inventory, or there is no such cell to tap.
    void SetSlot0(const std::string& cell) {
        Tap(C("Slot0"));
        Tap(C("Module/Inventory/Grid/" + cell));
    }
};

TEST_F(Workshop, AnUpgradeIsBoughtOnlyWhenTheGoldPays) {
    struct Case {
        const char* name;
        int gold;
        size_t upgrades;
        int goldAfter;
        bool refusal;
    };
    // The first upgrade costs 100, so 99 and 100 lie on either side of the limit.
    const Case cases[] = {{"one short of the price", 99, 0, 99, true}, {"the exact price", 100, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGold(c.gold);
        // The cases share the fixture, so refusals from an earlier case would otherwise be counted
        // again.
        confirms.clear();
        OpenPrototype0();
        ASSERT_TRUE(Shown(C("Upgrade/buttonUp1"))) << "level 0 offers Damage and AtkSpeed";
        // The first tap only selects the upgrade; the gold is taken by the tap on Buy.
        Tap(C("Upgrade/buttonUp1"));
        Tap(C("Upgrade/Buy"));
        EXPECT_EQ(Proto(0).MyUpgrades.size(), c.upgrades);
        EXPECT_EQ(Inventory().Gold(), c.goldAfter);
        EXPECT_EQ(confirms, c.refusal ? std::vector<std::string>{"You do not have enough gold."} : std::vector<std::string>{});
        // Loading the stores again separates what was saved from what was changed only in memory.
        Reopen();
        ASSERT_EQ(Proto(0).MyUpgrades.size(), c.upgrades) << "as stored";
        EXPECT_EQ(Inventory().Gold(), c.goldAfter) << "as stored";
        if (c.upgrades) {
            // The next level's price (250) is not covered: the press buys nothing more.
            OpenPrototype0();
            EXPECT_EQ(Get<engine::UILabel>(C("Upgrade/Level"))->text, "Level 1");
            Tap(C("Upgrade/buttonUp1"));
            Tap(C("Upgrade/Buy"));
            EXPECT_EQ(Proto(0).MyUpgrades.size(), 1u);
        }
    }
}

// Gold spent elsewhere after the panel was filled: the press must not give the upgrade.
TEST_F(Workshop, GoldGoneSinceTheFillBuysNoUpgrade) {
    SetGold(100);
    OpenPrototype0();
    Tap(C("Upgrade/buttonUp1"));
    ASSERT_TRUE(Get<UpgradePanel>(C("Upgrade"))->canUpdate);
    // At 100 gold the panel has found the upgrade affordable. The balance then drops below the
    // price, so the press must be judged by the gold held at that moment and not by `canUpdate`
    // from the fill.
    SetGold(50);
    Tap(C("Upgrade/Buy"));
    EXPECT_TRUE(Proto(0).MyUpgrades.empty());
    EXPECT_EQ(Inventory().Gold(), 50);
    Reopen();
    EXPECT_TRUE(Proto(0).MyUpgrades.empty());
    EXPECT_EQ(Inventory().Gold(), 50);
}

TEST_F(Workshop, AModuleIsSetAndLevelledOnlyWhenTheGoldPays) {
    struct Case {
        const char* name;
        int gold;
        const char* slot;
        int goldAfter;
    };
    // The level-up costs 200: with 199 the slot keeps level 1 and the gold stays, and with 200 the
    // slot holds level 2 and nothing is left.
    const Case cases[] = {{"one short of the level-up price", 199, "DamageUp_1", 199},
                          {"the exact price", 200, "DamageUp_2", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveModule("DamageUp", 1);
        SetGold(c.gold);
        OpenPrototype0();
        // Setting the module is free, so the gold is still whole when the level-up is tried.
        SetSlot0("DamageUp_1");
        EXPECT_EQ(SlotText(Proto(0), 0), "DamageUp_1");
        EXPECT_EQ(Owned("DamageUp", 1), 0) << "taken out of the inventory";
        EXPECT_EQ(Get<engine::UILabel>(C("Module/LevelUp/Cost"))->text, "200");
        Tap(C("Module/LevelUp"));
        EXPECT_EQ(SlotText(Proto(0), 0), c.slot);
        EXPECT_EQ(Inventory().Gold(), c.goldAfter);
        EXPECT_TRUE(Inventory().inventoryModule.empty()) << "the old level is consumed, the new one is in the slot";
        Reopen();
        EXPECT_EQ(SlotText(Proto(0), 0), c.slot) << "as stored";
        EXPECT_EQ(Inventory().Gold(), c.goldAfter) << "as stored";
        EXPECT_TRUE(Inventory().inventoryModule.empty()) << "as stored";
        // Back to an empty slot and inventory for the next case.
        Messenger<int, int, ModulePrototype*>::Broadcast(GameEvents::ModuleInPrototypeUpdated, 0, 0, nullptr, kQuiet);
        // Reopening also checks that the emptied slot was stored, so the next case does not begin
        // with the old module.
        Reopen();
    }
}

TEST_F(Workshop, SwappingReturnsTheSlotsModuleAndTakesExactlyOne) {
    GiveModule("DamageUp", 3);
    GiveModule("RangeUp", 1);
    // Two equal modules make the count telling: taking one leaves 1, while taking both or none
    // would leave 0 or 2.
    GiveModule("RangeUp", 1);
    OpenPrototype0();
    SetSlot0("DamageUp_3");
    SetSlot0("RangeUp_1");
    EXPECT_EQ(SlotText(Proto(0), 0), "RangeUp_1");
    EXPECT_EQ(Owned("DamageUp", 3), 1);
    EXPECT_EQ(Owned("RangeUp", 1), 1);
    Reopen();
    EXPECT_EQ(SlotText(Proto(0), 0), "RangeUp_1");
    EXPECT_EQ(Owned("DamageUp", 3), 1);
    EXPECT_EQ(Owned("RangeUp", 1), 1);
}

// A class without a next level never offers another class's module, even when the
// registry's first module lies between its level and 6.
TEST_F(Workshop, TheLevelUpNeverOffersAnotherClassModule) {
    // A reference to the shared registry and not a copy, so the insertion below is seen by the
    // panel. The saved list has to go back at the end, or later tests would find the extra entry.
    auto& all = DataAssetDatabase::Link()->MyModules;
    const auto saved = all;
    // DamageUp level 3 goes to the front because 3 lies between SplitShot's level 1 and 6. A
    // search that looked at levels without comparing the class would pick it.
    all.insert(all.begin(), Module("DamageUp", 3));
    GiveModule("SplitShot", 1);
    // Far more gold than a level-up needs, so a refusal cannot be put down to the price.
    SetGold(10000);
    OpenPrototype0();
    SetSlot0("SplitShot_1");
    EXPECT_EQ(ModulePanel::NextLevelOf(Module("SplitShot", 1)), nullptr);
    EXPECT_FALSE(Shown(C("Module/LevelUp")));
    // The button is hidden and cannot be tapped, so its handler is called directly: it must refuse
    // by itself and not rely on the button being out of sight.
    Get<ModulePanel>(C("Module"))->LevelUpButtonClick();
    Step();
    EXPECT_EQ(SlotText(Proto(0), 0), "SplitShot_1");
    EXPECT_EQ(Inventory().Gold(), 10000);
    EXPECT_EQ(ModulePanel::NextLevelOf(Module("DamageUp", 4)), Module("DamageUp", 5));
    EXPECT_EQ(ModulePanel::NextLevelOf(Module("DamageUp", 5)), nullptr) << "no module goes past level 5";
    all = saved;
}

TEST_F(Workshop, AnElementCostsOneOwnedElementOfItsKind) {
    Element* fire = DataAssetDatabase::GetElementS(ElementType::Fire);
    // Owned under another asset name: still the fire element given up.
    auto renamed = std::make_shared<Element>(*fire);
    renamed->name = "FireFromAGift";
    struct Case {
        const char* name;
        std::vector<ElementType> owned;
        bool giveRenamed;
        std::vector<const char*> picks;
        ElementType element;
        int fire, water;
        bool refused;
    };
    // Picking takes one owned element and gives back the one it replaces. With one Water and one
    // Fire owned, picking Water and then Fire leaves 0 Fire and 1 Water. With two Fire owned, the
    // first pick takes one and the second is refused, so 1 remains.
    const Case cases[] = {
        {"none owned is refused", {}, false, {"Fire"}, ElementType::None, 0, 0, true},
        {"an owned one is taken", {ElementType::Fire}, false, {"Fire"}, ElementType::Fire, 0, 0, false},
        {"owned under another name is taken", {}, true, {"Fire"}, ElementType::Fire, 0, 0, false},
        {"the one it has is refused", {ElementType::Fire, ElementType::Fire}, false, {"Fire", "Fire"}, ElementType::Fire, 1, 0, true},
        {"the old one goes back", {ElementType::Water, ElementType::Fire}, false, {"Water", "Fire"}, ElementType::Fire, 0, 1, false},
        {"none is free and returns the old one", {ElementType::Fire}, false, {"Fire", "None"}, ElementType::None, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The element is reset before the inventory is cleared, so anything this change hands back
        // is cleared too. Save then makes the empty list the stored one.
        Messenger<Prototype*, Element*>::Broadcast(GameEvents::ElementInPrototypeUpdated, &Proto(0),
                                                   DataAssetDatabase::GetElementS(ElementType::None), kQuiet);
        Inventory().inventoryElements.clear();
        Inventory().Save();
        for (ElementType t : c.owned) GiveElement(t);
        if (c.giveRenamed) Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, renamed.get(), kQuiet);
        OpenPrototype0();
        Tap(C("ElementFrame"));
        ASSERT_TRUE(Shown(C("Element")));
        // Cleared after the panels are open, so only the sounds of the picks are counted.
        sounds.clear();
        for (const char* pick : c.picks) Tap(C(std::string("Element/Pick") + pick));
        EXPECT_EQ(Proto(0).MyElement->EType, c.element);
        EXPECT_EQ(Inventory().GetElementCountByType(ElementType::Fire), c.fire);
        EXPECT_EQ(Inventory().GetElementCountByType(ElementType::Water), c.water);
        // The count must be exact: one refusal gives one sound, and a successful pick gives none.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "bubble_red_tap"), c.refused ? 1 : 0);
        Reopen();
        EXPECT_EQ(Proto(0).MyElement->EType, c.element) << "as stored";
        EXPECT_EQ(Inventory().GetElementCountByType(ElementType::Fire), c.fire) << "as stored";
        EXPECT_EQ(Inventory().GetElementCountByType(ElementType::Water), c.water) << "as stored";
    }
}

// Slot, level, element and upgrade changed in the workshop; the next battle builds the tower from them.
TEST_F(Workshop, TheChangesReachATowerBuiltInTheNextBattle) {
    GiveModule("DamageUp", 1);
    GiveElement(ElementType::Fire);
    // Exactly the two prices, 100 for the upgrade and 200 for the module's level-up, so the
    // balance must end at 0.
    SetGold(300);
    OpenPrototype0();
    Tap(C("Upgrade/buttonUp1"));
    Tap(C("Upgrade/Buy"));
    SetSlot0("DamageUp_1");
    Tap(C("Module/LevelUp"));
    Tap(C("ElementFrame"));
    Tap(C("Element/PickFire"));
    ASSERT_EQ(SlotText(Proto(0), 0), "DamageUp_2");
    ASSERT_EQ(Inventory().Gold(), 0);

    // The same design without the module, for comparison.
    auto* bare = Make("Bare")->AddComponent<Prototype>();
    bare->MyBasis = Proto(0).MyBasis;
    bare->MyUpgrades = Proto(0).MyUpgrades;
    bare->MyElement = Proto(0).MyElement;
    // The slots exist but are empty: the list has its full length, with null in each place.
    bare->MyModes.assign(Prototype::MAX_MODES, nullptr);
    // Level 2 is what GetNextTowerStats gives for a tower just built at level 1, so the two sets
    // of stats can be compared directly.
    const TowerStats bareLevel2 = bare->GetLevel(2);

    ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelBuild"));
    StepSeconds(0.5f);
    // Read before the tower is placed, so the card's text is compared with the price of the
    // prototype as the workshop left it.
    const int buildCost = Proto(0).GetBaseCost();
    Tap("DropAreas/Side0");
    StepSeconds(0.4f);
    EXPECT_EQ(Get<engine::UILabel>("UI/BuildPanel/TowersPack/Card0/Cost")->text, std::to_string(buildCost))
        << "the card shows the fire element's price";
    Tap("UI/BuildPanel/TowersPack/Card0");
    // Gives the tower time to be built before it is looked up.
    StepSeconds(2.0f);
    TowerBase* tower = BuiltTower();
    ASSERT_NE(tower, nullptr);
    Prototype* built = tower->MyPrototype.get();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(SlotText(*built, 0), "DamageUp_2");
    EXPECT_EQ(built->MyElement->EType, ElementType::Fire);
    ASSERT_EQ(built->MyUpgrades.size(), 1u);
    const TowerStats next = tower->GetNextTowerStats();
    EXPECT_EQ(next.MyElementType, ElementType::Fire);
    // Basis, upgrades and element are the same on both sides, so the module is the only thing that
    // can account for higher damage and cost.
    EXPECT_GT(next.Damage, bareLevel2.Damage) << "slot 0's module works from level 2";
    EXPECT_GT(next.Cost, bareLevel2.Cost) << "and adds its share to the price";
}

} // namespace

namespace {

// The hidden element sequence: each code grants its gift once per installation; a wrong
// entry empties its history, so the code must be entered again from its start.
TEST_F(Workshop, AnElementCodeGrantsItsGiftOncePerInstallation) {
    using E = ElementType;
    OpenPrototype0();
    auto* conf = Get<PrototypeConfigure>(Conf);
    ASSERT_NE(conf, nullptr);
    // Calls SetElement directly, one choice after another with no frame between them, so the
    // sequence does not depend on which elements are owned.
    auto enter = [&](std::vector<E> picks) {
        for (E t : picks) conf->SetElement(DataAssetDatabase::GetElementS(t));
        Step();
    };
    const std::vector<E> code0 = {E::Fire, E::Water, E::Fire, E::Water, E::Air, E::Earth};
    // The fourth entry is Fire where the code wants Water. The Water, Air and Earth after it would
    // complete the code if the mistake were merely skipped, so no gold shows that the history was
    // dropped.
    enter({E::Fire, E::Water, E::Fire, E::Fire, E::Water, E::Air, E::Earth});
    EXPECT_EQ(Inventory().Gold(), 0) << "a wrong fourth entry spoils the attempt";
    enter(code0);
    EXPECT_EQ(Inventory().Gold(), 1000);
    EXPECT_EQ(Inventory().Crystals(), 100);
    for (E t : {E::Air, E::Water, E::Fire}) EXPECT_EQ(Inventory().GetElementCountByType(t), 1);
    // The code hears the choice first: the gift's earth element is then the one chosen.
    EXPECT_EQ(Inventory().GetElementCountByType(E::Earth), 0);
    EXPECT_EQ(Proto(0).MyElement->EType, E::Earth);
    // The flag in the settings is what outlives the Reopen below and stops a second gift.
    EXPECT_EQ(settings->GetInt("GetCode_0", 0), 1);
    Reopen();
    OpenPrototype0();
    // Fetched again because the pointer from before the Reopen belongs to the earlier menu.
    conf = Get<PrototypeConfigure>(Conf);
    enter(code0);
    EXPECT_EQ(Inventory().Gold(), 1000) << "given once";
    EXPECT_EQ(Inventory().Crystals(), 100);
}

TEST_F(Workshop, SelectingASlotMarksTheRelatedSlots) {
    for (const char* cls : {"DamageUp", "DamageHeatUp"}) GiveModule(cls, 1);
    OpenPrototype0();
    SetSlot0("DamageUp_1");
    Tap(C("Slot1"));
    Tap(C("Module/Inventory/Grid/DamageHeatUp_1"));
    // Selects slot 0 again after slot 1 was filled, since the marks are worked out from the slot
    // that is selected.
    Tap(C("Slot0"));
    auto* slot0 = Get<ModuleItemView>(C("Slot0"));
    auto* slot1 = Get<ModuleItemView>(C("Slot1"));
    auto* slot2 = Get<ModuleItemView>(C("Slot2"));
    EXPECT_TRUE(slot0->Select());
    EXPECT_TRUE(slot1->Marked());
    // DamageHeatUp works in favour of the selected DamageUp, so its slot gets the positive mark
    // and the matching frame, and not just any mark.
    EXPECT_TRUE(slot1->MarkedPositive());
    EXPECT_EQ(Get<engine::UISprite>(C("Slot1"))->spriteName, "positive_mod_frame");
    EXPECT_FALSE(slot2->Marked()) << "an empty slot";
    EXPECT_TRUE(Shown(C("Slot1/Glow")));
}

} // namespace
