/*
 * Holds the player's currencies, modules and elements in memory and mirrors them to one XML record
 * in the settings store. Awake settles which instance is live, copies the scene's values, then
 * loads the record or writes a new one. From then on, event handlers change the live fields and
 * call Save, which rebuilds the record from them. Shop unlocks have no separate live list: they
 * stay inside the record object that Save writes.
 */
#include "core/InventoryHolder.h"

#include <algorithm>
#include <exception>

#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ModuleSlotKey.h"
#include "core/StoredRecordBackup.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/Settings.h"
#include "engine/storage/XmlRecord.h"
#include "engine/util/Log.h"
#include "modules/ModulePrototype.h"

namespace game {

engine::Ref<InventoryHolder> InventoryHolder::Link;

namespace {

engine::Settings& Store() { return engine::Settings::Current(); }

// Gold and crystals are never negative; a record that says so is unreadable.
void CheckStoredNumbers(const InventorySerializableItem& r) {
    // Zero passes and -1 throws. The exception lands in the same catch as a parsing failure, so
    // both callers treat a negative balance as an unreadable record.
    if (r.gold < 0) throw engine::RecordError("InventorySerializableItem/gold: " + std::to_string(r.gold) + " is out of range");
    if (r.crystals < 0)
        throw engine::RecordError("InventorySerializableItem/crystals: " + std::to_string(r.crystals) + " is out of range");
}

} // namespace

// Changes memory and tells listeners but does not write the record; callers that want the change
// kept call Save afterwards. Load and ResetToFreshStart rely on this.
void InventoryHolder::SetGold(int value) {
    _gold = value;
    Messenger<int>::Broadcast(GameEvents::GoldUpdated, _gold, MessengerMode::DONT_REQUIRE_LISTENER);
}

void InventoryHolder::SetCrystals(int value) {
    _crystal = value;
    Messenger<int>::Broadcast(GameEvents::CrystalUpdated, _crystal, MessengerMode::DONT_REQUIRE_LISTENER);
}

void InventoryHolder::Awake() {
    // A second holder leaves before it subscribes, so each event is handled once and the first
    // holder stays in Link.
    if (Link && Link.get() != this) {
        engine::Destroy(this);
        return;
    }
    // A missing flag reads as 1, so a first run counts as a fresh start: Load is skipped and the
    // scene's values are written at the end of Awake.
    clearStart = Store().GetInt(GameEvents::CLEAR_START, 1) == 1;
    Link = this;
    inventory = InventorySerializableItem{};
    // Copied before Load can overwrite the fields; ResetToFreshStart goes back to this copy.
    scene_ = SceneValues{inventoryModule, inventoryElements, _gold, _crystal};
    if (!clearStart) Load();
    engine::DontDestroyOnLoad(gameObject());
    Subscribe(true);
    if (clearStart) Save();
}

void InventoryHolder::OnDestroy() {
    if (!subscribed_) return;
    Subscribe(false);
    if (Link.get() == this) Link.Reset();
}

void InventoryHolder::Subscribe(bool add) {
    using M0 = Messenger<>;
    using MI = Messenger<int>;
    using MIO = Messenger<int, ResourceOrigin>;
    using MM = Messenger<ModulePrototype*>;
    using ME = Messenger<Element*>;
    using MS = Messenger<std::string>;
    // Both branches must list the same events, signatures and methods. Removal looks for an equal
    // delegate under the name, so a handler listed only here would still be registered after
    // OnDestroy.
    if (add) {
        MIO::AddListener(GameEvents::AddGold, {this, &InventoryHolder::AddGold});
        MI::AddListener(GameEvents::SpendGold, {this, &InventoryHolder::SpendGold});
        MIO::AddListener(GameEvents::AddCrystal, {this, &InventoryHolder::AddCrystal});
        MI::AddListener(GameEvents::SpendCrystal, {this, &InventoryHolder::SpendCrystal});
        M0::AddListener(GameEvents::CallStartData, {this, &InventoryHolder::CallStartData});
        MM::AddListener(GameEvents::AddModulePrototype, {this, &InventoryHolder::AddModule});
        MM::AddListener(GameEvents::UseModulePrototype, {this, &InventoryHolder::UseModule});
        ME::AddListener(GameEvents::AddElementToInventory, {this, &InventoryHolder::AddElement});
        ME::AddListener(GameEvents::RemoveElementInInventory, {this, &InventoryHolder::RemoveElement});
        MS::AddListener(GameEvents::OpenModule, {this, &InventoryHolder::OpenModule});
    } else {
        MIO::RemoveListener(GameEvents::AddGold, {this, &InventoryHolder::AddGold});
        MI::RemoveListener(GameEvents::SpendGold, {this, &InventoryHolder::SpendGold});
        MIO::RemoveListener(GameEvents::AddCrystal, {this, &InventoryHolder::AddCrystal});
        MI::RemoveListener(GameEvents::SpendCrystal, {this, &InventoryHolder::SpendCrystal});
        M0::RemoveListener(GameEvents::CallStartData, {this, &InventoryHolder::CallStartData});
        MM::RemoveListener(GameEvents::AddModulePrototype, {this, &InventoryHolder::AddModule});
        MM::RemoveListener(GameEvents::UseModulePrototype, {this, &InventoryHolder::UseModule});
        ME::RemoveListener(GameEvents::AddElementToInventory, {this, &InventoryHolder::AddElement});
        ME::RemoveListener(GameEvents::RemoveElementInInventory, {this, &InventoryHolder::RemoveElement});
        MS::RemoveListener(GameEvents::OpenModule, {this, &InventoryHolder::OpenModule});
    }
    subscribed_ = add;
}

// Returns the plain pointer that the live list uses. Only an element with its own copy needs an
// owner here, and Save finds that owner again by this pointer.
Element* InventoryHolder::Own(const engine::Embedded<Element>& element) {
    // Kept for the run: other parts may still hold the pointer after the list changes.
    if (element.Owned()) ownedElements_.push_back(element.Owned());
    return element.get();
}

// Replaces the live state with the stored record. Parsing goes into a local first, so a record
// that fails halfway changes none of the live lists or balances; an empty one changes nothing
// either.
void InventoryHolder::Load() {
    data_strign = Store().GetStoredText(InventoryKey);
    if (data_strign.empty()) return;
    InventorySerializableItem read;
    try {
        engine::ReadXmlRecord(data_strign, read);
        CheckStoredNumbers(read);
    } catch (const std::exception& e) {
        // The player's record must survive: copied aside before any later save writes the key.
        const std::string backup = StoredRecordBackup::KeepAside(InventoryKey, data_strign);
        engine::Log::Error("inventory: the stored record cannot be read (", e.what(), "); kept under '", backup,
                           "', the scene's values stay");
        return;
    }
    data = read;

    std::vector<ModulePrototype*> modules;
    std::vector<std::string> kept;
    // Each entry takes one of three paths. RangeUp_2 becomes a live module if the registry has
    // that class at level 2, and otherwise goes to the kept list; RangeUp, having no underscore,
    // is skipped.
    for (const std::string& text : data.inventoryModule) {
        // Text without a separator names nothing at all and is dropped.
        if (text.find('_') == std::string::npos) continue;
        ModulePrototype* module = nullptr;
        if (auto key = ModuleSlotKey::Parse(text)) module = DataAssetDatabase::FindModuleS(key->className, key->level);
        if (module) {
            modules.push_back(module);
        } else {
            // Not replaced by another module: the entry is written back as it was stored.
            kept.push_back(text);
            engine::Log::Warning("inventory: the stored module '", text,
                                 "' names no module in the data-asset registry; kept as stored");
        }
    }
    inventoryModule = std::move(modules);
    keptModules_ = std::move(kept);
    // Only the unlocks are copied into the record object, because Save rebuilds its other lists
    // and the balances from the live fields.
    inventory.moduleOpenNames = data.moduleOpenNames;
    SetGold(data.gold);
    SetCrystals(data.crystals);
    std::vector<Element*> elements;
    for (const auto& e : data.inventoryElements)
        if (e) elements.push_back(Own(e));
    inventoryElements = std::move(elements);
    StartRoutine(LateLoad());
}

engine::Routine InventoryHolder::LateLoad() { co_await engine::EndOfFrame{}; }

// Clears each list before refilling it, so earlier saves do not pile up. moduleOpenNames is left
// alone because OpenModule edits it in place.
void InventoryHolder::Save() {
    inventory.inventoryModule.clear();
    for (const ModulePrototype* m : inventoryModule)
        if (m) inventory.inventoryModule.push_back(ModuleSlotKey{m->SpriteName(), m->level}.ToString());
    // Kept texts follow the live modules, so they can change places: with X_9 unknown, stored A_1,
    // X_9, B_2 is written as A_1, B_2, X_9.
    for (const std::string& text : keptModules_) inventory.inventoryModule.push_back(text);
    inventory.gold = _gold;
    inventory.crystals = _crystal;
    inventory.inventoryElements.clear();
    for (Element* e : inventoryElements) {
        if (!e) continue;
        auto owned = std::find_if(ownedElements_.begin(), ownedElements_.end(),
                                  [e](const std::shared_ptr<Element>& p) { return p.get() == e; });
        inventory.inventoryElements.push_back(owned != ownedElements_.end() ? engine::Embedded<Element>(*owned)
                                                                            : engine::Embedded<Element>::Refer(e));
    }
    // Writing first: a record that cannot be written leaves the stored one untouched.
    const std::string text = engine::WriteXmlRecord(inventory);
    Store().SetString(InventoryKey, text);
    Store().Save();
}

void InventoryHolder::ResetToFreshStart() {
    StopAllRoutines();
    clearStart = true;
    inventory = InventorySerializableItem{};
    data = InventorySerializableItem{};
    data_strign.clear();
    // Left in place, the kept texts would come back into the store with the next Save.
    keptModules_.clear();
    inventoryModule = scene_.modules;
    inventoryElements = scene_.elements;
    SetGold(scene_.gold);
    SetCrystals(scene_.crystal);
}

// --- bus handlers

void InventoryHolder::AddGold(int gold, ResourceOrigin) {
    SetGold(_gold + gold);
    Save();
}

// Spending the exact balance is allowed: with 100 gold, 100 leaves 0, while 101 is dropped with no
// broadcast and no save. CanSpendGold makes the same test beforehand.
void InventoryHolder::SpendGold(int gold) {
    if (_gold - gold < 0) return;
    SetGold(_gold - gold);
    Save();
}

void InventoryHolder::AddCrystal(int crystal, ResourceOrigin) {
    SetCrystals(_crystal + crystal);
    Save();
}

void InventoryHolder::SpendCrystal(int crystal) {
    if (_crystal - crystal < 0) return;
    SetCrystals(_crystal - crystal);
    Save();
}

// Repeats the balances unchanged, so a listener that subscribed after the last change can ask for
// them.
void InventoryHolder::CallStartData() {
    Messenger<int>::Broadcast(GameEvents::GoldUpdated, _gold, MessengerMode::DONT_REQUIRE_LISTENER);
    Messenger<int>::Broadcast(GameEvents::CrystalUpdated, _crystal, MessengerMode::DONT_REQUIRE_LISTENER);
}

void InventoryHolder::AddModule(ModulePrototype* module) {
    inventoryModule.push_back(module);
    Save();
}

void InventoryHolder::UseModule(ModulePrototype* module) {
    if (module) {
        const std::string cls = module->SpriteName();
        // Copies match by sprite name and level, not by pointer, and only the first match goes:
        // two owned copies of one module at level 1 become one.
        auto it = std::find_if(inventoryModule.begin(), inventoryModule.end(), [&](const ModulePrototype* m) {
            return m && m->level == module->level && m->SpriteName() == cls;
        });
        if (it != inventoryModule.end()) inventoryModule.erase(it);
    }
    Save();
}

void InventoryHolder::AddElement(Element* element) {
    if (!element || element->EType == ElementType::None) return;
    inventoryElements.push_back(element);
    Save();
}

void InventoryHolder::RemoveElement(Element* element) {
    if (!element) return;
    // By type, as the workshop counts owned elements by type: an owned element of that type
    // under another asset name is still the one given up.
    auto it = std::find_if(inventoryElements.begin(), inventoryElements.end(),
                           [&](const Element* e) { return e && e->EType == element->EType; });
    if (it == inventoryElements.end()) return;
    inventoryElements.erase(it);
    Save();
}

void InventoryHolder::OpenModule(std::string spriteName) {
    if (CheckModuleInShop(spriteName)) return;
    inventory.moduleOpenNames.push_back(spriteName);
    Save();
}

// --- direct calls

bool InventoryHolder::CheckModuleInShop(const std::string& spriteName) const {
    const auto& names = inventory.moduleOpenNames;
    return std::find(names.begin(), names.end(), spriteName) != names.end();
}

// Uses the same type test as RemoveElement, so a count of at least one means that a removal of
// that type finds an entry.
int InventoryHolder::GetElementCountByType(ElementType type) const {
    return static_cast<int>(std::count_if(inventoryElements.begin(), inventoryElements.end(),
                                          [type](const Element* e) { return e && e->EType == type; }));
}

// Gives -1 while no level is stored, so HaseGifts is then true for level 0 as well.
int InventoryHolder::GetLastOpenedLevel() { return Store().GetInt(GameEvents::LevelGiftGotten, -1); }

void InventoryHolder::SaveLevelGiftGotten(int newLevel) { Store().SetInt(GameEvents::LevelGiftGotten, newLevel); }

// The kept texts must go along with the live lists, or Save would append them behind the three
// starters.
void InventoryHolder::SetDefault() {
    SetGold(0);
    SetCrystals(0);
    inventoryModule.clear();
    keptModules_.clear();
    inventoryElements.clear();
    inventory.moduleOpenNames.clear();
    for (const char* cls : {"DamageUp", "RangeUp", "AttackSpeedUp"})
        inventoryModule.push_back(DataAssetDatabase::GetModuleS(cls, 1));
    Save();
}

void InventoryHolder::SetEditorData(int gold, int crystal) {
    SetGold(gold);
    SetCrystals(crystal);
    Save();
}

// Works on the stored text, so it needs no live holder. With 100 gold stored and 50 passed in, 150
// is written; with no record the sum starts from zero.
void InventoryHolder::SetEditorDataS(int gold, int crystal) {
    const std::string text = Store().GetStoredText(InventoryKey);
    InventorySerializableItem record;
    if (!text.empty()) {
        try {
            engine::ReadXmlRecord(text, record);
            CheckStoredNumbers(record);
        } catch (const std::exception& e) {
            // Never granted over a record that could not be read: it is kept aside first.
            const std::string backup = StoredRecordBackup::KeepAside(InventoryKey, text);
            engine::Log::Error("inventory: the stored record cannot be read (", e.what(), "); kept under '", backup,
                               "'");
            // The failed read may already have filled some fields; an empty record keeps those out
            // of the sum.
            record = InventorySerializableItem{};
        }
    }
    engine::Log::Error("saved gold", record.gold, " addedGold: ", gold);
    record.gold += gold;
    record.crystals += crystal;
    Store().SetString(InventoryKey, engine::WriteXmlRecord(record));
    Store().Save();
    // The live balances become the stored totals, whatever they were before. Without this step the
    // holder's next Save would put its old balances back.
    if (Link) {
        Link->SetGold(record.gold);
        Link->SetCrystals(record.crystals);
    }
}

} // namespace game
