/*
 * Fills the panel from a prototype, tracks which offered upgrade is selected and carries out the
 * purchase. UpdateUpgrades is the entry point: it stores the prototype, fetches the offers for its
 * level and ends in ClickUpUpgrades, which sets select_index, cost and canUpdate.
 * ClickVerefication relies on those three, so it has to come after a fill. A purchase runs over
 * the bus, first SpendGold and then AddUpgradeToPrototype, and finishes with a new fill.
 */
#include "menus/UpgradePanel.h"

#include <functional>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "engine/text/Localization.h"
#include "modules/Prototype.h"

namespace game {

namespace {
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
// A missing inventory counts as an empty purse, so only a free upgrade looks affordable.
int Gold() { return InventoryHolder::Link ? InventoryHolder::Link->Gold() : 0; }
} // namespace

// The level is not stored anywhere: it is the number of upgrades the prototype holds, so three
// upgrades mean level 3.
int UpgradePanel::Level() const { return prototype ? static_cast<int>(prototype->MyUpgrades.size()) : 0; }

void UpgradePanel::Show() { gameObject()->SetActive(true); }
void UpgradePanel::Hide() { gameObject()->SetActive(false); }

void UpgradePanel::UpdateUpgrades(Prototype* p) {
    prototype = p;
    const int level = Level();
    SetText(levelLabel, engine::Localization::Get("basis/basis_level") + " " + std::to_string(level));
    const Basis* basis = p ? p->MyBasis : nullptr;
    // A null prototype or basis gives an empty list, which hides the buy button and the cost. With
    // a null prototype the stat labels keep their former text.
    list = basis ? MyAssetStaticManager::GetUpgradesByLevelBasis(basis, level) : std::vector<Upgrade*>{};
    SetShown(vereficationButton.get(), !list.empty());
    SetShown(costLabel.get(), !list.empty());
    SetText(costLabel, std::to_string(basis ? MyAssetStaticManager::GetCostUpgradesByLevelBasis(basis, level) : 0));
    if (p) {
        const TowerStats stats = p->GetLevel(0);
        SetText(rangeValue, std::to_string(static_cast<int>(stats.Range)));
        SetText(damageValue, std::to_string(static_cast<int>(stats.Damage)));
        SetText(speedValue, std::to_string(static_cast<int>(stats.AtkSpeed)));
        SetText(aoeValue, std::to_string(static_cast<int>(stats.AOE)));
        SetText(costValue, std::to_string(stats.Cost));
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Buttons without an offer are hidden: with three buttons and two offers, the third goes.
        SetShown(buttons[i].get(), i < list.size() && basis);
        // Protects both list[i] and types[i] below, as the three vectors may differ in length.
        if (i >= list.size() || i >= types.size()) continue;
        const std::string& name = list[i]->name;
        const char* key = name == "HighAtkSpeed" || name == "AtkSpeed" ? "modules/TowerAtkSpeedBonus"
                          : name == "Range"                            ? "modules/RangeIncrease"
                          : name == "HighDamage" || name == "Damage"   ? "modules/DamagePercentage"
                                                                       : nullptr;
        // An upgrade name outside the cases above leaves the label's text as it was.
        if (key) SetText(types[i], engine::Localization::Get(key));
    }
    // With several offers the player must pick, so nothing is selected; a single offer is
    // preselected. An empty list also passes 0, but canUpdate then stays false because 0 is not
    // below a size of 0.
    ClickUpUpgrades(list.size() > 1 ? -1 : 0);
}

void UpgradePanel::onUpgradeClick(engine::GameObject* button) {
    if (!button) return;
    const std::string& n = button->name;
    if (n == "buttonUp1") ClickUpUpgrades(0);
    else if (n == "buttonUp2") ClickUpUpgrades(1);
    else if (n == "buttonUp3") ClickUpUpgrades(2);
}

void UpgradePanel::ClickUpUpgrades(int index) {
    select_index = index;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // An index of -1 matches no button, so all are drawn as unselected.
        const bool on = static_cast<int>(i) == index;
        if (engine::UISprite* b = buttons[i].get()) b->spriteName = on ? activButtonSpriteName : deActivButtonSpriteName;
        if (i < types.size())
            if (engine::UILabel* l = types[i].get()) l->effectStyle = on ? engine::UILabelEffect::Outline8 : engine::UILabelEffect::None;
    }
    const Basis* basis = prototype ? prototype->MyBasis : nullptr;
    cost = basis ? MyAssetStaticManager::GetCostUpgradesByLevelBasis(basis, Level()) : 0;
    // Exact gold is enough: 500 gold against a cost of 500 leaves 0 and passes, while 250 against
    // 300 leaves -50 and fails. This drives the sprites, and the press checks the balance again.
    canUpdate = select_index >= 0 && select_index < static_cast<int>(list.size()) && Gold() - cost >= 0;
    if (engine::UISprite* b = vereficationButton.get()) b->spriteName = canUpdate ? vereficationActiv : vereficationNonActiv;
    if (engine::UISprite* g = goldSprite.get()) g->spriteName = canUpdate ? "money_icon" : "no_money_icon";
    SetShown(vereficationButton.get(), !list.empty());
}

void UpgradePanel::ClickVerefication() {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("buy_upgrade"), 0.2f, kQuiet);
    InventoryHolder* inventory = InventoryHolder::Link.get();
    const Basis* basis = prototype ? prototype->MyBasis : nullptr;
    // The offers are fetched again for the present level, and the selection is checked against
    // this fresh list before it is used as an index.
    const std::vector<Upgrade*> offers =
        basis ? MyAssetStaticManager::GetUpgradesByLevelBasis(basis, Level()) : std::vector<Upgrade*>{};
    const bool selected = select_index >= 0 && select_index < static_cast<int>(offers.size());
    // The balance is asked at the press, not at the last fill: gold may have gone since.
    if (canUpdate && selected && inventory && inventory->CanSpendGold(cost)) {
        Upgrade* upgrade = offers[static_cast<size_t>(select_index)];
        FirebaseInit::SpendCurrency(0, cost, "UpgradeTower", FirebaseInit::GetBasisBeautifulName(basis->Name), upgrade->name);
        // Taken before the broadcast to prove the payment: with 500 gold and a cost of 300, the
        // upgrade is given only if 200 remain. The SpendGold listener must therefore deduct before
        // Broadcast returns.
        const int before = inventory->Gold();
        Messenger<int>::Broadcast(GameEvents::SpendGold, cost, kQuiet);
        // Granted only once the gold is gone.
        if (cost == 0 || inventory->Gold() == before - cost)
            Messenger<Prototype*, Upgrade*>::Broadcast(GameEvents::AddUpgradeToPrototype, prototype, upgrade, kQuiet);
        // Runs even if the payment did not go through, so level, offers, cost and selection are
        // rebuilt from the actual state.
        UpdateUpgrades(prototype);
        return;
    }
    // Reached by each press that bought nothing, but only a short balance opens the window. A
    // press with enough gold and no selection just plays the sound.
    if (Gold() < cost)
        Messenger<std::function<void()>, std::string>::Broadcast(
            GameEvents::ShowConfirmWindow, std::function<void()>(), engine::Localization::Get("you_do_not_have_money"), kQuiet);
}

} // namespace game
