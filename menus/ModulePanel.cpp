/*
 * Runs the panel where the module of a slot is swapped, removed or levelled up. SelectModule is
 * the one redraw: it fills the texts, finds the next level and rebuilds the inventory cells, and
 * each change to the slot ends by calling it again. Modules and gold move through messages rather
 * than direct calls, so the order of broadcasts matters: a module goes back to the inventory
 * before its slot is overwritten, and a new level is added before it is paid for and put in. The
 * member item is the slot being worked on.
 */
#include "menus/ModulePanel.h"

#include <algorithm>
#include <functional>

#include "core/DataAssetDatabase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberFormat.h"
#include "modules/CostDecrease.h"
#include "modules/LevelUp.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"
#include "modules/Recycle.h"
#include "menus/PrototypeConfigure.h"

namespace game {

namespace {
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
constexpr int kMaxModuleLevel = 5;

std::string L(const std::string& key) { return engine::Localization::Get(key); }
void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
std::string AsmName(const ModulePrototype* m) {
    const std::string& n = m->name;
    // Cuts the name at the first underscore, LevelUp_2 giving LevelUp; a name without one is
    // returned whole, since substr then runs to the end.
    return n.substr(0, n.find('_'));
}
} // namespace

// Gives null for no module, for a module at the top level 5, and when the lookup returns something
// that is not a higher level of the same class. Callers take null to mean that no upgrade is
// offered.
ModulePrototype* ModulePanel::NextLevelOf(const ModulePrototype* m) {
    if (!m || m->level + 1 > kMaxModuleLevel) return nullptr;
    // Asked without the registry's fallback: another class's module must never be offered.
    ModulePrototype* next = DataAssetDatabase::FindModuleS(m->SpriteName(), m->level + 1);
    return next && next->SpriteName() == m->SpriteName() && next->level > m->level ? next : nullptr;
}

std::string ModulePanel::DataText(const ModulePrototype* m) {
    const std::string key = "modules/module_advanced_description_" + m->SpriteName();
    std::string text = engine::Localization::Exists(key) ? L(key) : "";
    // The localised text holds line breaks as a backslash and an n; each pair is replaced by one
    // real line break, and the search goes on behind it.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    // Three module types go without the cost line. For the others AddOnCost is a fraction, so 0.15
    // is shown as 15%.
    if (!Is<LevelUp>(m) && !Is<CostDecrease>(m) && !Is<Recycle>(m))
        text += "\n" + L("modules/module_title_cost_factor") + " [ff6666]" + engine::FormatGeneral(m->AddOnCost * 100) + "%[-]";
    return text;
}

void ModulePanel::Show() { gameObject()->SetActive(true); }
void ModulePanel::Hide() { gameObject()->SetActive(false); }

// Redraws the panel for a slot. A null slot shows the None texts but leaves item at the slot
// chosen before. The slot selected earlier is not deselected here.
void ModulePanel::SelectModule(ModuleItemView* it) {
    if (it) {
        item = it;
        it->SetSelect(true);
    }
    ModulePrototype* m = it ? it->module : nullptr;
    if (m) {
        SetText(LevelLabel, L("level") + " " + std::to_string(m->level));
        SetText(shortDescription, L("modules/module_description_" + m->SpriteName()));
        SetText(descriptionLabel, L("modules/module_description_" + m->SpriteName()));
        SetText(titleLabel, L("modules/module_title_" + m->SpriteName()));
        SetText(dataLabel, DataText(m));
        // Kept in the member because LevelUpButtonClick buys exactly this module; it has to be
        // found again whenever the slot's module changes.
        nextLevel = NextLevelOf(m);
        if (buttonLevelUp) SetShown(buttonLevelUp->gameObject(), nextLevel != nullptr);
        const bool affordable = InventoryHolder::Link && InventoryHolder::Link->CanSpendGold(m->levelUpCost);
        // The sprites only show whether the gold suffices at this moment; LevelUpButtonClick
        // checks it again.
        if (engine::UISprite* b = buttonLevelUp.get()) b->spriteName = affordable ? "button_active" : "button_inactive";
        if (engine::UISprite* g = goldSprite.get()) g->spriteName = affordable ? "money_icon" : "no_money_icon";
        SetText(costLevelUpLabel, std::to_string(m->levelUpCost));
        SetShown(infoButton.get(), true);
    } else {
        nextLevel = nullptr;
        SetText(LevelLabel, "");
        SetText(shortDescription, "");
        SetText(dataLabel, "");
        SetText(titleLabel, L("modules/module_title_None"));
        SetText(descriptionLabel, L("modules/module_description_None"));
        if (buttonLevelUp) SetShown(buttonLevelUp->gameObject(), false);
        SetShown(infoButton.get(), false);
    }
    Messenger<WindowType, bool>::Broadcast(GameEvents::WindowOpened, WindowType::MODULE_PICK, true, kQuiet);
    SetShown(mainModulePanel.get(), true);

    ClearGrid();
    ModuleInventoryItem* tpl = moduleItemPrefab.get();
    engine::UIGrid* grid = gridModule.get();
    InventoryHolder* inv = InventoryHolder::Link.get();
    // By now the old cells are gone, so a missing prefab, grid or inventory leaves the list empty.
    if (!tpl || !grid || !inv) return;
    auto add = [&](ModulePrototype* module, const std::string& name) {
        ModuleInventoryItem* cell = engine::Instantiate(*tpl, grid->transform());
        cell->gameObject()->name = name;
        cell->gameObject()->SetActive(true);
        cell->Init(module, false);
        cell->ModulePrototypeClick = [this](ModulePrototype* chosen) { OnInventoryModuleClick(chosen); };
        cells.emplace_back(cell);
    };
    // The empty cell is offered only when the slot has a module to take out.
    if (m) add(nullptr, "Empty");
    // A reference, so the sort below reorders the inventory itself and not a copy.
    auto& owned = inv->inventoryModule;
    // The store's own list, in the order the cells show it: same class higher level first.
    std::stable_sort(owned.begin(), owned.end(), [](const ModulePrototype* a, const ModulePrototype* b) {
        // Nulls sort to the end and two nulls count as equal, which keeps the ordering strict as
        // stable_sort requires and avoids reading through a null.
        if (!a || !b) return b == nullptr && a != nullptr;
        const std::string ca = a->SpriteName(), cb = b->SpriteName();
        if (ca == cb) return a->level > b->level;
        return ca < cb;
    });
    for (ModulePrototype* module : owned)
        if (module) add(module, module->SpriteName() + "_" + std::to_string(module->level));
    grid->Reposition();
    StartRoutine(RepositionAtEndOfFrame(gridModule));
}

// Takes its own handle to the grid and tests it after the wait, as the grid may be gone by the end
// of the frame.
engine::Routine ModulePanel::RepositionAtEndOfFrame(engine::Ref<engine::UIGrid> grid) {
    co_await engine::EndOfFrame{};
    if (grid) grid->Reposition();
}

void ModulePanel::ClearGrid() {
    for (auto& cell : cells)
        if (cell) {
            // The callback holds a pointer to this panel, so it is cut before the cell is given up
            // for destruction.
            cell->ModulePrototypeClick = nullptr;
            engine::GameObject* go = cell->gameObject();
            // Renamed so the next fill's cells are the ones found by name in this frame.
            go->name += "_old";
            go->SetActive(false);
            engine::Destroy(go);
        }
    cells.clear();
    if (gridModule) gridModule->Reposition();
}

void ModulePanel::OnInventoryModuleClick(ModulePrototype* module) {
    if (ModuleItemView* slot = item) {
        // Must come before SetNewModule, which overwrites the slot's pointer to the old module;
        // afterwards there would be nothing left to return to the inventory.
        if (slot->module) Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, slot->module, kQuiet);
        if (PrototypeConfigure* c = conf.get()) {
            const Prototype* p = c->prototype;
            // Stays -1 when the slot is not among the configure screen's modules. The report is
            // sent while the slot still holds the old module, because it names both the old and
            // the new one.
            int position = -1;
            for (size_t k = 0; k < c->listModules.size(); ++k)
                if (c->listModules[k].get() == slot) position = static_cast<int>(k);
            FirebaseInit::ReplaceModule(p && p->MyBasis ? FirebaseInit::GetBasisBeautifulName(p->MyBasis->Name) : "",
                                        position, slot->module ? slot->module->name : "null",
                                        module ? module->name : "null");
        }
        slot->SetNewModule(module);
    }
    ClearGrid();
    if (PrototypeConfigure* c = conf.get()) c->SelectDopModule(item);
    // Redraws for the slot's new module, so that the texts, the upgrade offer and the cells match
    // it.
    SelectModule(item);
}

void ModulePanel::ClearModClick() {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("bubble_red_tap"), 0.2f, kQuiet);
    // Choosing null returns the slot's module to the inventory and leaves the slot empty.
    OnInventoryModuleClick(nullptr);
}

void ModulePanel::InfoClick() {
    if (PrototypeConfigure* c = conf.get()) c->InfoClick();
}

// Replaces the slot's module by its next level for gold. The old level is not returned to the
// inventory, since the upgrade uses it up.
void ModulePanel::LevelUpButtonClick() {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("buy_upgrade"), 0.2f, kQuiet);
    ModulePrototype* m = item ? item->module : nullptr;
    InventoryHolder* inv = InventoryHolder::Link.get();
    if (nextLevel && m && inv && inv->CanSpendGold(m->levelUpCost)) {
        FirebaseInit::SpendCurrency(0, m->levelUpCost, "UpgradeModule", AsmName(m), std::to_string(m->level));
        // SpendGold is a message and gives no answer, so success is read from the balance: with
        // 500 gold and a cost of 120, only exactly 380 afterwards counts as paid. This relies on
        // the listener taking the gold during the broadcast.
        const int before = inv->Gold();
        // Added first because SetNewModule broadcasts UseModulePrototype for it, the counterpart
        // of this message.
        Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, nextLevel, kQuiet);
        Messenger<int>::Broadcast(GameEvents::SpendGold, m->levelUpCost, kQuiet);
        if (inv->Gold() == before - m->levelUpCost) {
            item->SetNewModule(nextLevel);
        } else {
            // The spend did not happen: the new level goes back out of the inventory unused.
            Messenger<ModulePrototype*>::Broadcast(GameEvents::UseModulePrototype, nextLevel, kQuiet);
        }
        // Runs whether or not the payment went through, as the gold, the next level and the
        // inventory may all have changed.
        SelectModule(item);
        return;
    }
    Messenger<std::function<void()>, std::string>::Broadcast(GameEvents::ShowConfirmWindow, std::function<void()>(),
                                                             L("you_do_not_have_money"), kQuiet);
}

} // namespace game
