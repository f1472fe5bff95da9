// The skills panel over the shipped skill assets: locks by completed
// missions, the level and price of each level, the current and next texts,
// levelling up with gold, and choosing the skill.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "core/SkillStaticData.h"
#include "engine/content/Content.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "menus/MissionManager.h"
#include "menus/SkillConfigure.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "support/PlayerState.h"

using namespace game;

namespace {

// Each test gets the shipped skill assets in English, ten completed missions, 1000 gold and a
// hand-wired SkillConfigure panel. Tests drive the panel through its own calls (Init, Show, the
// skill clicks, UpgradeButtonClick, UseClick) and read the results from its labels and sprites,
// the settings and the inventory. Gold moves only by Messenger events, so the inventory and the
// recorder in `spent` hear the same SpendGold broadcast. Level and choice live in the settings,
// which is why a test can write a level there and have the next Init show it.
class SkillsTest : public testing_support::EngineFixture {
protected:
    // The order matters: the content and the asset registry come first because the skill data is
    // read from assets, and the inventory must exist before SetGold asks it for the balance.
    void SetUp() override {
        ASSERT_TRUE(testing_support::UseGameContentInEnglish(engine));
        engine::Content& content = engine.System<engine::Content>();
        engine::GameObject* registry = content.LoadTemplate("Services/AssetRegistry");
        ASSERT_NE(registry, nullptr);
        engine::Instantiate(*registry);
        missions = Make("Missions")->AddComponent<MissionManager>();
        Completed(10);
        inventory = testing_support::MakeInventory();
        SetGold(1000);

        auto* go = Make("Skills");
        // Kept inactive while the widgets are attached, so the panel wakes at SetActive(true) with
        // its references already filled in. The frame stepped afterwards lets it start, and it
        // ends up hidden until Show or a direct Init is used.
        go->SetActive(false);
        panel = go->AddComponent<SkillConfigure>();
        auto label = [&](const char* name) { return Make(name, &go->transform())->AddComponent<engine::UILabel>(); };
        auto sprite = [&](const char* name) { return Make(name, &go->transform())->AddComponent<engine::UISprite>(); };
        panel->titleLabel = label("Title");
        panel->levelLabel = label("Level");
        panel->descriptionLabel = label("Description");
        panel->nextTitleLabel = label("NextTitle");
        panel->nextDescriptionLabel = label("NextDescription");
        panel->costlabel = label("Cost");
        panel->buttonUpp = sprite("Upgrade");
        panel->moneySprite = sprite("Money");
        panel->ddSprite = sprite("DD");
        panel->sSprite = sprite("Stun");
        panel->eSprite = sprite("Energy");
        panel->descPanel = Make("Texts", &go->transform());
        // The order of these highlights must match the numeric values of SkillType, because the
        // tests expect the entry at index `type` to be the lit one.
        for (const char* h : {"HighlightDD", "HighlightStun", "HighlightEnergy"})
            panel->list.push_back(Make(h, &go->transform()));
        panel->activSkillSprite = Make("MenuIcon")->AddComponent<engine::UISprite>();
        go->SetActive(true);
        Step(1);
        auto gold = [this](int g) { spent.push_back(g); };
        // The key, made of this fixture and a name, identifies the listener. TearDown passes the
        // same key with an empty handler to take it off again, so the two keys must stay equal or
        // a handler would be left holding a dead fixture.
        Messenger<int>::AddListener(GameEvents::SpendGold, {engine::DelegateKey{this, "spent"}, gold});
        confirms = 0;
        Messenger<std::function<void()>, std::string>::AddListener(
            GameEvents::ShowConfirmWindow,
            {engine::DelegateKey{this, "confirm"}, [this](std::function<void()>, std::string text) {
                 // The callback handed to the window is ignored, so nothing is ever confirmed
                 // here; tests see only how often the window was asked for and with what text.
                 ++confirms;
                 confirmText = text;
             }});
    }
    void TearDown() override {
        Messenger<int>::RemoveListener(GameEvents::SpendGold, {engine::DelegateKey{this, "spent"}, [](int) {}});
        Messenger<std::function<void()>, std::string>::RemoveListener(
            GameEvents::ShowConfirmWindow,
            {engine::DelegateKey{this, "confirm"}, [](std::function<void()>, std::string) {}});
    }
    // Can be called again in the middle of a test to open or lock skills, since it rewrites the
    // played missions on the live MissionManager.
    void Completed(int count) { testing_support::SetPlayedMissions(*missions, count, 3); }
    // Reaches an exact balance by broadcasting the difference. From 850, SetGold(299) spends 551;
    // from 0, SetGold(1000) adds 1000. An equal balance broadcasts a spend of 0.
    void SetGold(int gold) {
        const int have = inventory->Gold();
        if (gold > have) Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, gold - have, ResourceOrigin::Earned,
                                                                   MessengerMode::DONT_REQUIRE_LISTENER);
        else Messenger<int>::Broadcast(GameEvents::SpendGold, have - gold, MessengerMode::DONT_REQUIRE_LISTENER);
        // Lowering the balance goes through SpendGold and so lands in `spent` too. Clearing it
        // leaves only what the panel spends afterwards.
        spent.clear();
    }
    std::string Text(const engine::Ref<engine::UILabel>& l) const { return l->text; }
    bool Shown(const engine::Ref<engine::UILabel>& l) const { return l->gameObject()->activeSelf(); }

    MissionManager* missions = nullptr;
    InventoryHolder* inventory = nullptr;
    SkillConfigure* panel = nullptr;
    std::vector<int> spent;
    int confirms = 0;
    std::string confirmText;
};

// The stored level counts from zero and the label from one, so stored 3 reads "Level 4". `cost` is
// the price of leaving the level shown, not of reaching it.
TEST_F(SkillsTest, LevelsPricesAndTextsOfEachSkill) {
    struct Case {
        SkillType type;
        int storedLevel;
        const char* level;
        int cost;
        const char* description;
        const char* next;
    };
    // The next text lists only the lines that change: from stored level 0 to 1 the damage stays at
    // 100%, so just "Duration: 6 s" appears, while from 1 to 2 both lines do. A stored 9 lies past
    // the last level and keeps the texts and zero price of stored 4, though its label still says
    // "Level 10". The price of 1200 exceeds the 1000 gold held, which shows that the upgrade
    // button's visibility depends on the price and not on the balance.
    const Case cases[] = {
        {SkillType::DubleDame, 0, "Level 1", 150,
         "Every tower deals more damage for a while.\nDamage: 100%\nDuration: 5 s", "Duration: 6 s"},
        {SkillType::DubleDame, 1, "Level 2", 300,
         "Every tower deals more damage for a while.\nDamage: 100%\nDuration: 6 s", "Damage: 120%\nDuration: 7 s"},
        {SkillType::DubleDame, 3, "Level 4", 1200,
         "Every tower deals more damage for a while.\nDamage: 140%\nDuration: 8 s", "Damage: 150%\nDuration: 10 s"},
        {SkillType::DubleDame, 4, "Level 5", 0,
         "Every tower deals more damage for a while.\nDamage: 150%\nDuration: 10 s", ""},
        {SkillType::DubleDame, 9, "Level 10", 0,
         "Every tower deals more damage for a while.\nDamage: 150%\nDuration: 10 s", ""},
        {SkillType::Stun, 0, "Level 1", 150,
         "Every enemy stops and takes damage.\nDamage per second, of health: 2%\nDuration: 2 s",
         "Damage per second, of health: 3%\nDuration: 2.5 s"},
        {SkillType::Energy, 2, "Level 3", 600, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToName(c.type)) + " " + c.level);
        // Written straight to the settings, so any level can be tried without paying for the ones
        // before it. Init has to follow, as it is what brings the panel up to date.
        settings->SetInt(SkillStaticData::LevelKey(c.type), c.storedLevel);
        panel->Init(c.type);
        EXPECT_EQ(panel->activType, c.type);
        EXPECT_EQ(Text(panel->levelLabel), c.level);
        EXPECT_EQ(panel->cost, c.cost);
        EXPECT_EQ(Text(panel->costlabel), std::to_string(c.cost));
        // A null text in the table means the case checks only the level, price and visibility.
        if (c.description) {
            EXPECT_EQ(Text(panel->descriptionLabel), c.description);
        }
        if (c.next) {
            EXPECT_EQ(Text(panel->nextDescriptionLabel), c.next);
        }
        // A price of 0 is the last level: no level-up.
        EXPECT_EQ(panel->buttonUpp->gameObject()->activeSelf(), c.cost != 0);
        EXPECT_EQ(Shown(panel->nextTitleLabel), c.cost != 0);
        EXPECT_EQ(Shown(panel->nextDescriptionLabel), c.cost != 0);
        EXPECT_TRUE(panel->descPanel->activeSelf());
        // Checks all three highlights, so one left lit by the previous case fails as well as one
        // that is missing.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(panel->list[i]->activeSelf(), i == static_cast<size_t>(c.type)) << i;
    }
}

TEST_F(SkillsTest, LockedSkillsChangeNothing) {
    // Double damage opens at 2 completed missions, stun at 4, energy at 6.
    Completed(3);
    panel->Show();
    panel->Init(SkillType::DubleDame);
    EXPECT_EQ(panel->ddSprite->spriteName, "mm_skill_dd_selected");
    EXPECT_EQ(panel->sSprite->spriteName, "mm_skill_close");
    EXPECT_EQ(panel->eSprite->spriteName, "mm_skill_close");
    // Kept to prove that the locked clicks leave the text alone as well as the active skill.
    const std::string text = Text(panel->descriptionLabel);
    panel->StunClick();
    panel->EnergyClick();
    EXPECT_EQ(panel->activType, SkillType::DubleDame);
    EXPECT_EQ(Text(panel->descriptionLabel), text);
    // The panel is neither shown nor initialised again here, so the click itself must look up the
    // current mission count and redraw the icons.
    Completed(4);
    panel->StunClick();
    EXPECT_EQ(panel->activType, SkillType::Stun);
    EXPECT_EQ(panel->ddSprite->spriteName, "mm_skill_dd");
    EXPECT_EQ(panel->sSprite->spriteName, "mm_skill_stun_selected");
}

TEST_F(SkillsTest, LevellingUpPaysTheShownPriceAfterStoringTheLevel) {
    panel->Init(SkillType::DubleDame);
    EXPECT_EQ(panel->buttonUpp->spriteName, "button_active");
    EXPECT_EQ(panel->moneySprite->spriteName, "money_icon");
    // No Init follows the click: the upgrade must refresh the panel by itself. 1000 - 150 leaves
    // 850, and the price moves on to 300.
    panel->UpgradeButtonClick();
    EXPECT_EQ(spent, std::vector<int>{150});
    EXPECT_EQ(SkillStaticData::GetLevel(SkillType::DubleDame), 1);
    EXPECT_EQ(inventory->Gold(), 850);
    EXPECT_EQ(panel->cost, 300) << "the panel shows the next level's price";
    EXPECT_EQ(Text(panel->levelLabel), "Level 2");

    // One gold short of the price of 300, which pins the edge of what counts as affordable.
    SetGold(299);
    panel->Init(SkillType::DubleDame);
    EXPECT_EQ(panel->buttonUpp->spriteName, "button_inactive");
    EXPECT_EQ(panel->moneySprite->spriteName, "no_money_icon");
    // The inactive look does not disable the button. The click is still handled, but it opens the
    // window instead of spending gold or raising the level.
    panel->UpgradeButtonClick();
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(SkillStaticData::GetLevel(SkillType::DubleDame), 1);
    // The count runs from SetUp, so 1 also proves that the paid upgrade above opened no window.
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(confirmText, "You do not have enough gold.");
}

// Clicking a skill only views it; UseClick is what stores it, updates the menu icon and closes the
// panel. The icon is set even though the panel is still hidden.
TEST_F(SkillsTest, ChoosingStoresTheSkillAndSetsTheMenuIcon) {
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden when created";
    EXPECT_EQ(panel->activSkillSprite->spriteName, "mm_skill_dd") << "the stored choice from the start";
    panel->Show();
    // Energy is open thanks to the ten missions from SetUp, so this really changes the viewed
    // skill and gives HideWithoutSaving something to discard.
    panel->EnergyClick();
    panel->HideWithoutSaving();
    EXPECT_EQ(SkillStaticData::GetActivSkill(), SkillType::DubleDame);
    EXPECT_EQ(panel->activSkillSprite->spriteName, "mm_skill_dd");
    panel->Show();
    EXPECT_EQ(panel->activType, SkillType::DubleDame) << "Show views the stored choice";
    panel->StunClick();
    panel->UseClick();
    EXPECT_EQ(SkillStaticData::GetActivSkill(), SkillType::Stun);
    EXPECT_EQ(panel->activSkillSprite->spriteName, "mm_skill_stun");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->Show();
    panel->UseClick(); // the stored one again: still stored, still closes
    EXPECT_EQ(SkillStaticData::GetActivSkill(), SkillType::Stun);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// The cut runs from the first percent sign to the last one on the same line, both included. A line
// can therefore hold one placeholder: in "a %x% b %y% c" the " b " is swallowed along with both
// names.
TEST_F(SkillsTest, PlaceholderTakesTheNumberBetweenTheFirstAndLastPercentOfALine) {
    EXPECT_EQ(panel->ReplacePlaceholder("Damage: %x%", 120), "Damage: 120");
    EXPECT_EQ(panel->ReplacePlaceholder("a %x% b %y% c", 2.5f), "a 2.5 c");
    // Each line is searched on its own, so both get the number. Whole floats print without
    // decimals, 3 and not 3.0.
    EXPECT_EQ(panel->ReplacePlaceholder("%a%\n%b%", 3), "3\n3");
    EXPECT_EQ(panel->ReplacePlaceholder("no place", 3), "no place");
}

} // namespace
