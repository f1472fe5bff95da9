// The module shop over the real menu and stores, driven by taps: a module is
// bought only when the crystals pay, exactly once per confirmation, at the
// price of the next copy; locked classes show their block texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyAssetStaticManager.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/ConfirmWindow.h"
#include "menus/ModuleShopPanel.h"
#include "support/WorkshopKit.h"

using namespace game;

namespace {

class ModuleShop : public testing_support::WorkshopKit {
protected:
    static constexpr const char* Shop = "MenuUI/Workshop/Shop";
    std::string S(const std::string& rest) const { return std::string(Shop) + "/" + rest; }

    // Starts from the main menu, with the workshop closed. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void OpenShop() {
        Tap("MenuUI/WorkshopButton");
        Tap("MenuUI/Workshop/List/Shop");
        ASSERT_TRUE(Shown(Shop));
    }
    void Unlock(const char* cls) { Messenger<std::string>::Broadcast(GameEvents::OpenModule, std::string(cls), kQuiet); }
    std::string Text(const std::string& rest) const { return Get<engine::UILabel>(S(rest))->text; }
};

TEST_F(ModuleShop, AModuleIsBoughtOnlyWhenTheCrystalsPay) {
    struct Case {
        const char* name;
        int crystals;
        int owned;
        int crystalsAfter;
    };
    // The order of the rows matters, because what is owned carries over: the first row must buy
    // nothing, or the second would meet the next copy's price of 25 instead of 15.
    const Case cases[] = {{"one short of the price", 14, 0, 14}, {"the exact price", 15, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unlock("DamageUp");
        SetCrystals(c.crystals);
        // Collects the texts of the confirm window, the question as well as the refusal, so old
        // ones must go before the taps.
        confirms.clear();
        OpenShop();
        Tap(S("Grid/DamageUp"));
        EXPECT_EQ(Text("BuyWindow/Title"), engine::Localization::Get("modules/module_title_DamageUp"));
        EXPECT_EQ(Text("BuyWindow/Buy/Cost"), "15");
        Tap(S("BuyWindow/Buy"));
        if (c.owned) {
            ASSERT_EQ(confirms.size(), 1u);
            EXPECT_NE(confirms[0].find(engine::Localization::Get("modules/module_title_DamageUp")), std::string::npos);
            EXPECT_EQ(Owned("DamageUp", 1), 0) << "nothing before the confirmation";
            Tap("MenuUI/ConfirmWindow/Confirm");
            EXPECT_EQ(Text("BuyWindow/Buy/Cost"), "25") << "the next copy's price";
        } else {
            EXPECT_EQ(confirms, std::vector<std::string>{"You do not have enough crystals."});
        }
        EXPECT_EQ(Owned("DamageUp", 1), c.owned);
        EXPECT_EQ(Inventory().Crystals(), c.crystalsAfter);
        // Brings the state back from the store: the checks above see live values and would pass
        // even if the purchase had not been saved.
        Reopen();
        EXPECT_EQ(Owned("DamageUp", 1), c.owned) << "as stored";
        EXPECT_EQ(Inventory().Crystals(), c.crystalsAfter) << "as stored";
    }
}

// Crystals spent elsewhere between the buy press and the confirmation: nothing is given.
TEST_F(ModuleShop, CrystalsGoneBeforeTheConfirmationBuyNothing) {
    Unlock("DamageUp");
    // 20 covers the price of 15, so the buy press gets as far as the confirmation; 10 no longer
    // does, so the payment has to be tested again at Confirm.
    SetCrystals(20);
    OpenShop();
    Tap(S("Grid/DamageUp"));
    Tap(S("BuyWindow/Buy"));
    ASSERT_TRUE(Shown("MenuUI/ConfirmWindow"));
    SetCrystals(10);
    Tap("MenuUI/ConfirmWindow/Confirm");
    EXPECT_EQ(Owned("DamageUp", 1), 0);
    EXPECT_EQ(Inventory().Crystals(), 10);
    Reopen();
    EXPECT_EQ(Owned("DamageUp", 1), 0);
    EXPECT_EQ(Inventory().Crystals(), 10);
}

TEST_F(ModuleShop, ALockedClassShowsItsBlockTextsAndNoBuyButton) {
    Unlock("DamageUp");
    // Below the price of 15, so the unlocked module's button is shown but inactive; the locked
    // class has no button at all.
    SetCrystals(5);
    OpenShop();
    EXPECT_EQ(Get<engine::UISprite>(S("Grid/DamageUp/Icon"))->spriteName, "DamageUp");
    // Burn was not unlocked, so its cell shows the lock in place of its own icon.
    EXPECT_EQ(Get<engine::UISprite>(S("Grid/Burn/Icon"))->spriteName, "lock_module");
    EXPECT_TRUE(Shown(S("BuyWindow"))) << "the first unlocked cell is selected";
    EXPECT_EQ(Get<engine::UISprite>(S("BuyWindow/Buy"))->spriteName, "button_inactive");
    Tap(S("Grid/Burn"));
    EXPECT_EQ(Text("BuyWindow/Title"), engine::Localization::Get("modules/module_block_title"));
    EXPECT_FALSE(Shown(S("BuyWindow/Buy")));
    // A crystal gain fills the window again with the unlocked module seen before.
    SetCrystals(50);
    // The window was on the locked Burn until now, and no tap on DamageUp is needed to leave it.
    // 50 covers the price, so the button turns active as well.
    EXPECT_EQ(Text("BuyWindow/Title"), engine::Localization::Get("modules/module_title_DamageUp"));
    EXPECT_EQ(Get<engine::UISprite>(S("BuyWindow/Buy"))->spriteName, "button_active");
    Tap(S("Close"));
    EXPECT_FALSE(Shown(Shop));
    EXPECT_TRUE(Shown("MenuUI/Workshop/List")) << "back to the panel under it";
}

} // namespace
