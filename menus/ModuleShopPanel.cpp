/*
 * Builds the grid of level-1 modules and runs the purchase of the selected one. A cell's tap goes
 * through its ModuleClick handler to ShowBuyModuleWindow, which draws the window and keeps an open
 * module in saveModule; BuyModuleClick and then ConfirmeAction work on that pointer. Payment and
 * delivery are separate broadcasts, and the inventory's balance is compared between them. The
 * panel listens for crystal changes from Awake to OnDestroy, so the window can be redrawn when the
 * balance rises.
 */
#include "menus/ModuleShopPanel.h"

#include <algorithm>

#include "core/DataAssetDatabase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "menus/ModRelationshipsVisual.h"
#include "menus/ModuleItemView.h"
#include "menus/ModulePanel.h"
#include "modules/ModulePrototype.h"

namespace game {

namespace {
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
std::string L(const std::string& key) { return engine::Localization::Get(key); }
void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}
void Sound(const char* name) {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string(name), 0.2f, kQuiet);
}
// Zero while there is no inventory, so a module with a price shows as unaffordable.
int Crystals() { return InventoryHolder::Link ? InventoryHolder::Link->Crystals() : 0; }
// The part of the asset name before the first underscore, so "Abc_1" gives "Abc". Without an
// underscore find returns npos and substr keeps the whole name.
std::string AsmName(const ModulePrototype* m) { return m->name.substr(0, m->name.find('_')); }
} // namespace

// ClearCells and OnDestroy empty the handler, so a tap on a detached cell only plays the refusal
// sound.
void ShopModuleItem::OnClick() {
    if (!ModuleClick || !modulePrototype) {
        Sound("bubble_red_tap");
        return;
    }
    Sound("button");
    ModuleClick(modulePrototype);
}

void ModuleShopPanel::Awake() {
    if (shopModulePanel) shopModulePanel->SetActive(false);
    saveModule = nullptr;
    Messenger<int>::AddListener(GameEvents::CrystalUpdated, {this, &ModuleShopPanel::CrystalUpdate});
    subscribed_ = true;
    // Runs before created_ is set, so this first hide does not report a return to the main menu.
    Hide();
    created_ = true;
}

void ModuleShopPanel::OnDestroy() {
    // The handlers hold a raw pointer to this panel; emptying them keeps a cell that outlives the
    // panel from calling into it.
    for (auto& cell : shopItems)
        if (cell) cell->ModuleClick = nullptr;
    if (!subscribed_) return;
    Messenger<int>::RemoveListener(GameEvents::CrystalUpdated, {this, &ModuleShopPanel::CrystalUpdate});
    subscribed_ = false;
}

void ModuleShopPanel::Start() {
    // RefreshModules may have built the grid already, and a second build would append every cell
    // again.
    if (!built_) InitModules();
}

void ModuleShopPanel::Show() {
    gameObject()->SetActive(true);
    FirebaseInit::SetScreen("ModuleShopScreen");
}

void ModuleShopPanel::Hide() {
    // Only a panel that was switched on reports the screen change, so hiding it twice reports it
    // once.
    if (gameObject()->activeSelf() && created_) FirebaseInit::SetScreen("MainMenuScene");
    gameObject()->SetActive(false);
}

void ModuleShopPanel::ClearCells() {
    for (auto& cell : shopItems)
        if (cell) {
            cell->ModuleClick = nullptr;
            // Destroyed at once, because RefreshModules fills and repositions the same grid within
            // the same call.
            engine::DestroyImmediate(cell->gameObject());
        }
    shopItems.clear();
}

void ModuleShopPanel::RefreshModules() {
    ClearCells();
    InitModules();
}

// Appends to shopItems without clearing it, so a rebuild has to go through RefreshModules. built_
// is set even when the template or the grid is missing, and Start then does not try again.
void ModuleShopPanel::InitModules() {
    built_ = true;
    modules = DataAssetDatabase::GetModuleByLevelS(1);
    // Without the gift order every class shares index 0, so the names decide.
    std::stable_sort(modules.begin(), modules.end(), [](const ModulePrototype* a, const ModulePrototype* b) {
        return a->SpriteName() < b->SpriteName();
    });
    ShopModuleItem* tpl = shopModuleItemPrefab.get();
    engine::UIGrid* grid = moduleGrid.get();
    if (!tpl || !grid) return;
    bool selected = false;
    for (ModulePrototype* m : modules) {
        ShopModuleItem* cell = engine::Instantiate(*tpl, grid->transform());
        cell->gameObject()->name = m->SpriteName();
        cell->gameObject()->SetActive(true);
        cell->modulePrototype = m;
        // A locked class still gets a working cell: its tap opens the window with the "blocked"
        // texts.
        const bool open = MyAssetStaticManager::CheckModuleActivation(m);
        if (engine::UISprite* icon = cell->mainSprite.get()) icon->spriteName = open ? m->SpriteName() : "lock_module";
        cell->ModuleClick = [this](ModulePrototype* chosen) { ShowBuyModuleWindow(chosen); };
        // Stored before the selection below, because ShowBuyModuleWindow looks through shopItems
        // for the cell to frame.
        shopItems.emplace_back(cell);
        // The first open module in sorted order is selected. With every class locked nothing is,
        // and on the first build the window stays switched off as Awake left it.
        if (open && !selected) {
            selected = true;
            ShowBuyModuleWindow(m);
        }
    }
    grid->Reposition();
}

void ModuleShopPanel::ShowBuyModuleWindow(ModulePrototype* m) {
    if (!m) return;
    // The balance this drawing is based on; CrystalUpdate compares later amounts with it.
    saveCrystal = Crystals();
    bool marked = false;
    for (auto& cell : shopItems) {
        if (!cell || !cell->borderSprite) continue;
        // Cells are matched by sprite name, not by pointer, and marked limits the active frame to
        // the first match. The other cells with a border go back to the empty frame, which clears
        // the previous selection.
        const bool mine = !marked && cell->modulePrototype && cell->modulePrototype->SpriteName() == m->SpriteName();
        marked = marked || mine;
        cell->borderSprite->spriteName = mine ? ModuleItemView::ActiveFrame : ModuleItemView::EmptyFrame;
    }
    if (shopModulePanel) shopModulePanel->SetActive(true);
    const std::string cls = m->SpriteName();
    if (MyAssetStaticManager::CheckModuleActivation(m)) {
        if (buyButton) buyButton->gameObject()->SetActive(true);
        saveModule = m;
        SetText(titleLabel, L("modules/module_title_" + cls));
        SetText(descriptionLabel, L("modules/module_description_" + cls));
        SetText(additionalDescriptionLabel, ModulePanel::DataText(m));
        const int price = MyAssetStaticManager::GetModuleCost(cls);
        SetText(costLabel, std::to_string(price));
        // An exact balance is enough: 50 crystals against a price of 50 leave 0 and count as
        // affordable, 49 leave -1 and do not. Only the sprites change here; the button stays on,
        // and BuyModuleClick repeats the check.
        const bool affordable = Crystals() - price >= 0;
        if (buyButton) buyButton->spriteName = affordable ? "button_active" : "button_inactive";
        if (buyCrystalSprite) buyCrystalSprite->spriteName = affordable ? "crystal_icon" : "no_crystal_icon";
        if (ModRelationshipsVisual* rows = mrv.get()) {
            rows->gameObject()->SetActive(true);
            ModuleSet set = DataAssetDatabase::GetModuleByLevelS(1);
            set.push_back(m);
            rows->SetRelationships(MyAssetStaticManager::GetModuleCompound(m, set));
        }
    } else {
        SetText(titleLabel, L("modules/module_block_title"));
        SetText(descriptionLabel, L("modules/module_block_description"));
        SetText(additionalDescriptionLabel, "");
        // A locked class has no price to show, so the button goes off here and the open branch
        // switches it back on.
        if (buyButton) buyButton->gameObject()->SetActive(false);
        if (ModRelationshipsVisual* rows = mrv.get()) rows->gameObject()->SetActive(false);
    }
}

// Redraws only on a rise above the balance of the last drawing, when the price may have come
// within reach: drawn at 40, an update to 60 redraws. A purchase lowers the balance, so
// ConfirmeAction redraws by itself.
void ModuleShopPanel::CrystalUpdate(int crystals) {
    if (gameObject()->activeInHierarchy() && crystals > saveCrystal && saveModule) ShowBuyModuleWindow(saveModule);
}

void ModuleShopPanel::BuyModuleClick() {
    Sound("button");
    if (!saveModule) return;
    const int price = MyAssetStaticManager::GetModuleCost(saveModule->SpriteName());
    if (Crystals() - price < 0) {
        FirebaseInit::NotEnoughMoney("Module", AsmName(saveModule), std::to_string(saveModule->level));
        // The empty function makes this window a plain notice with no action behind it.
        Messenger<std::function<void()>, std::string>::Broadcast(GameEvents::ShowConfirmWindow, std::function<void()>(),
                                                                 L("you_do_not_have_matrixes"), kQuiet);
        return;
    }
    const std::string text = L("modules/module_buy_confirm_title") + ": [33FFB7]" +
                             L("modules/module_title_" + saveModule->SpriteName()) + "[-] ?";
    // The action carries the panel and not the module: ConfirmeAction reads saveModule and its
    // price afresh when it runs.
    Messenger<std::function<void()>, std::string>::Broadcast(GameEvents::ShowConfirmWindow,
                                                             std::function<void()>([this] { ConfirmeAction(); }), text, kQuiet);
}

void ModuleShopPanel::ConfirmeAction() {
    InventoryHolder* inv = InventoryHolder::Link.get();
    if (!saveModule || !inv) return;
    const int price = MyAssetStaticManager::GetModuleCost(saveModule->SpriteName());
    // Asked again at the confirmation: crystals may have gone since the buy press.
    if (!inv->CanSpendCrystal(price)) {
        Sound("bubble_red_tap");
        Messenger<std::function<void()>, std::string>::Broadcast(GameEvents::ShowConfirmWindow, std::function<void()>(),
                                                                 L("you_do_not_have_matrixes"), kQuiet);
        return;
    }
    Sound("buy_upgrade");
    const int before = inv->Crystals();
    Messenger<int>::Broadcast(GameEvents::SpendCrystal, price, kQuiet);
    // The balance is read straight after the broadcast, so the SpendCrystal listener has to take
    // the crystals before it returns. With 100 before and a price of 30 it must now be 70;
    // anything else, including no listener at all, ends here without giving the module. A price of
    // 0 leaves nothing to compare.
    if (price != 0 && inv->Crystals() != before - price) return;
    FirebaseInit::SpendCurrency(price, 0, "Module", AsmName(saveModule), std::to_string(saveModule->level));
    // AddModulePrototype carries the module and goes out first; BuyModule carries nothing and only
    // announces the purchase.
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, saveModule, kQuiet);
    Messenger<>::Broadcast(GameEvents::BuyModule, kQuiet);
    // The balance has dropped, so the price sprites and saveCrystal are worked out again; the same
    // module stays selected.
    ShowBuyModuleWindow(saveModule);
}

void ModuleShopPanel::OpenClick() {
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::MODULE_SHOP, kQuiet);
}

void ModuleShopPanel::CloseButtonClick() {
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::LAST_ACTIV_WINDOW, kQuiet);
    // Closes the panel even when nobody handled the switch. If a listener has already hidden it,
    // activeSelf is false and the screen is not reported again.
    Hide();
}

} // namespace game
