/*
 * Holds a tower design as live pointers, converts it to and from its stored record, and works out
 * the stats of a level. Data and Apply are the two directions of the conversion; both go slot by
 * slot and keep the text of a slot that could not be resolved. GetLevel starts again from the
 * basis on each call, picks the active modules, sums their hooks and then applies bonuses, costs
 * and the element in a fixed order. Owned assets from a record live in heldAssets_, while the
 * other pointers here are plain references.
 */
#include "modules/Prototype.h"

#include <algorithm>
#include <stdexcept>

#include "core/DataAssetDatabase.h"
#include "core/ModuleSlotKey.h"
#include "engine/util/Log.h"
#include "modules/LevelUp.h"
#include "modules/ModuleFamilies.h"

namespace game {

namespace {

// The per-level factor of the base; the design data holds one for every level a tower reaches.
float LevelFactor(const Basis& basis, const std::vector<float>& factors, const char* what, int level) {
    // Takes the factor at index `level`. With factors 1, 1.2 and 1.5, level 5 logs an error and
    // uses 1.5; an empty list gives 1, which leaves the start value as it is.
    if (level >= 0 && level < static_cast<int>(factors.size())) return factors[static_cast<size_t>(level)];
    const float fallback = factors.empty() ? 1.0f : factors.back();
    engine::Log::Error("basis '", basis.name, "' has no ", what, " for level ", level, "; using ", fallback);
    return fallback;
}

} // namespace

Prototype::Prototype() : MyModes(MAX_MODES, nullptr) {}

// An asset found in heldAssets_ goes out with its shared ownership, so the record can keep it
// alive by itself. For any other asset no owner is known here, and the record refers to the bare
// pointer.
template <class T> engine::Embedded<T> Prototype::Share(T* asset) const {
    if (!asset) return nullptr;
    for (const auto& held : heldAssets_)
        if (held.get() == asset) return std::static_pointer_cast<T>(held);
    return engine::Embedded<T>::Refer(asset);
}

// Refills and returns the member `data`, so the next call overwrites what an earlier reference
// shows.
const PrototypeData& Prototype::Data() {
    data.MyBasis = Share(MyBasis);
    data.MyUpgrades.clear();
    for (Upgrade* u : MyUpgrades) data.MyUpgrades.push_back(Share(u));
    data.MyElement = Share(MyElement);
    data.PrototypeId = PrototypeId;
    data.MyModes.assign(MAX_MODES, std::string());
    for (int i = 0; i < MAX_MODES; ++i) {
        const size_t s = static_cast<size_t>(i);
        const ModulePrototype* m = s < MyModes.size() ? MyModes[s] : nullptr;
        if (m) {
            // A module in the slot wins over kept text. The text is dropped here as well as in
            // SetModule because MyModes is public and can be written directly.
            keptSlots_[s].reset();
            data.MyModes[s] = ModuleSlotKey{m->SpriteName(), m->level}.ToString();
        } else if (keptSlots_[s]) {
            data.MyModes[s] = *keptSlots_[s];
        }
    }
    data.StartDamage = StartDamage;
    data.StartRange = StartRange;
    data.StartAtkSpeed = StartAtkSpeed;
    data.StartAoe = StartAoe;
    return data;
}

void Prototype::SetData(const PrototypeData& record) { Apply(record, nullptr); }

void Prototype::SetData(const PrototypeData& record, StoredText stored) { Apply(record, &stored); }

void Prototype::Apply(const PrototypeData& record, const StoredText* stored) {
    // Everything is looked up before anything changes: a record that fails leaves this as it was.
    std::vector<std::shared_ptr<engine::Asset>> held;
    // Returns the raw pointer and notes its owner, if the field has one. The owners are gathered
    // in `held` before heldAssets_ is replaced, so an asset present in both stays alive through
    // the change.
    auto take = [&held](const auto& field) {
        if (field.Owned()) held.push_back(field.Owned());
        return field.get();
    };

    Basis* basis = nullptr;
    Element* element = nullptr;
    std::vector<Upgrade*> upgrades;
    if (!stored) {
        basis = take(record.MyBasis);
        for (const auto& u : record.MyUpgrades) upgrades.push_back(take(u));
        element = take(record.MyElement);
    } else {
        if (!record.MyElement) throw std::runtime_error("the record has no element");
        element = DataAssetDatabase::GetElementS(record.MyElement->EType);
        if (!element)
            throw std::runtime_error("the data-asset registry has no element " +
                                     std::string(engine::ToName(record.MyElement->EType)));
        if (record.MyBasis) {
            basis = DataAssetDatabase::GetBasisByNameS(record.MyBasis->name);
            // A basis the registry does not know falls back to the reader's copy, which then has
            // to be held. A record without a basis leaves MyBasis null, and GetLevel then returns
            // default stats.
            if (!basis) basis = take(record.MyBasis);
        }
        for (const auto& u : record.MyUpgrades) {
            if (!u) continue;
            // The rename works on a copy, so the record stays as it was read.
            std::string name = u->name;
            if (stored->oldPlayer && name == "Damage") name = "HighDamage";
            else if (stored->oldPlayer && name == "AtkSpeed") name = "HighAtkSpeed";
            if (Upgrade* found = DataAssetDatabase::GetUpgradeByNameS(name)) upgrades.push_back(found);
        }
    }
    PrototypeId = record.PrototypeId.value_or("");
    MyBasis = basis;
    MyUpgrades = std::move(upgrades);
    MyElement = element;
    heldAssets_ = std::move(held);

    // Both slot arrays are cleared first, so a shorter record leaves its remaining slots empty.
    // Entries past MAX_MODES are ignored.
    MyModes.assign(MAX_MODES, nullptr);
    keptSlots_ = {};
    const size_t count = std::min(record.MyModes.size(), static_cast<size_t>(MAX_MODES));
    for (size_t i = 0; i < count; ++i) {
        const std::optional<std::string>& text = record.MyModes[i];
        // Absent or empty text is an ordinary empty slot: no warning, and nothing is kept.
        if (!text || text->empty()) continue;
        ModulePrototype* module = nullptr;
        // Set on both paths that leave `module` null, so the warning below has a reason to print.
        const char* problem = nullptr;
        if (auto slot = ModuleSlotKey::Parse(*text)) {
            module = DataAssetDatabase::FindModuleS(slot->className, slot->level);
            if (!module) problem = "names no module in the data-asset registry";
        } else {
            problem = "is not a class name, '_' and a level";
        }
        if (module) {
            MyModes[i] = module;
        } else {
            // Kept rather than replaced, so the player's entry survives the next save.
            keptSlots_[i] = *text;
            engine::Log::Warning("prototype '", PrototypeId, "' slot ", i, ": the stored module '", *text, "' ",
                                 problem, "; the slot stays empty and keeps the stored text");
        }
    }

    // These stored values last until ApplyUpgrades recomputes them, which GetLevel does whenever
    // there is a basis.
    StartDamage = record.StartDamage;
    StartRange = record.StartRange;
    StartAtkSpeed = record.StartAtkSpeed;
    StartAoe = record.StartAoe;
}

// A slot number out of range is ignored.
void Prototype::SetModule(int slot, ModulePrototype* module) {
    if (slot < 0 || slot >= MAX_MODES) return;
    // MyModes may have been shortened from outside; growing it keeps the modules already placed.
    if (MyModes.size() < static_cast<size_t>(MAX_MODES)) MyModes.resize(MAX_MODES, nullptr);
    MyModes[static_cast<size_t>(slot)] = module;
    keptSlots_[static_cast<size_t>(slot)].reset();
}

const std::optional<std::string>& Prototype::KeptSlotText(int slot) const {
    // A static empty value, so that the returned reference stays valid for a bad slot number.
    static const std::optional<std::string> none;
    if (slot < 0 || slot >= MAX_MODES) return none;
    return keptSlots_[static_cast<size_t>(slot)];
}

// Begins from the basis again each time, so repeated calls do not compound. Without a basis the
// start values stay as they are.
void Prototype::ApplyUpgrades() {
    if (!MyBasis) return;
    StartDamage = MyBasis->BaseDamage;
    StartRange = MyBasis->BaseRange;
    StartAtkSpeed = MyBasis->BaseAttackSpeed;
    StartAoe = MyBasis->BaseAOE;
    for (const Upgrade* u : MyUpgrades) {
        if (!u) continue;
        // Upgrades multiply one another: base damage 10 with bonuses 0.1 and 0.2 gives 10 x 1.1 x
        // 1.2 = 13.2, not 13.
        StartDamage *= 1 + u->DamageBonus;
        StartRange *= 1 + u->RangeBonus;
        StartAtkSpeed *= 1 + u->AtkSpeedBonus;
    }
}

TowerStats Prototype::GetLevel(int level) {
    TowerStats result;
    if (!MyBasis) {
        engine::Log::Error("prototype '", PrototypeId, "' has no basis; its level ", level, " has no stats");
        return result;
    }
    ApplyUpgrades();
    const Basis& basis = *MyBasis;
    result.Damage = LevelFactor(basis, basis.BaseDmgInc, "BaseDmgInc", level) * StartDamage;
    result.Range = LevelFactor(basis, basis.BaseRangeInc, "BaseRangeInc", level) * StartRange;
    result.AtkSpeed = LevelFactor(basis, basis.BaseASInc, "BaseASInc", level) * StartAtkSpeed;
    result.AOE = StartAoe;

    // Slot i is active from level 2 x (i + 1) on; empty slots are left out without shifting the rest.
    ModuleSet set;
    // Half the level, rounded down: level 5 opens slots 0 and 1, and levels 0 and 1 open none.
    const int active = level >> 1;
    for (int i = 0; i < active && i < static_cast<int>(MyModes.size()); ++i)
        if (ModulePrototype* m = MyModes[static_cast<size_t>(i)]) set.push_back(m);
    // Has to come before the sums, since every hook below is built from this set.
    LevelUp::LevelUpModules(set);

    result.OnHit = OnHitModule::SumEffects(set);
    result.OnHitBuff = OnHitBuffModule::SumEffects(set);
    result.BaseBonus = BaseBonusModule::SumEffects(set);
    result.OnKill = OnKillModule::SumEffects(set);
    result.AOEOnKill = AOEOnKillModule::SumEffects(set);
    // Comes after the other four sums because it takes their hooks as input.
    result.AddAttacks =
        AddAttacksModule::SumEffects(set, result.OnHit, result.OnHitBuff, result.OnKill, result.AOEOnKill);

    // A level outside the price list leaves Cost and BaseCost at the defaults of TowerStats.
    if (level >= 0 && level < static_cast<int>(basis.BaseLevelUpCost.size())) {
        result.Cost = basis.BaseLevelUpCost[static_cast<size_t>(level)];
        // Copied ahead of the cost steps below; ApplyElement scales Cost and leaves BaseCost
        // alone.
        result.BaseCost = result.Cost;
    }
    ModulePrototype::ApplyDefaultBonus(set, result);
    // The raw slots: the next level's modules are not in the active set yet.
    ModulePrototype::ApplyCostChange(MyModes, level, result);
    StaticBonusHook statBonus = StaticBonusModule::SumEffects(set);
    if (statBonus.Present()) statBonus.Raise(result);
    ApplyElement(result);
    // Moved last, because the steps above still read the set.
    result.modules = std::move(set);
    return result;
}

// Gives 0 without a basis or a price list. The fraction is cut off: price 50 with a cost bonus of
// 0.25 is 62.5 and returns 62.
int Prototype::GetBaseCost() const {
    if (!MyBasis || MyBasis->BaseLevelUpCost.empty()) return 0;
    const float bonus = MyElement ? MyElement->CostBonus : 0.0f;
    return static_cast<int>(static_cast<float>(MyBasis->BaseLevelUpCost[0]) * (1 + bonus));
}

// Multiplies the result in place, so it must run once per result; a second call would apply the
// element twice.
void Prototype::ApplyElement(TowerStats& result) const {
    if (!MyElement) return;
    const Element& e = *MyElement;
    // GetLevel calls this after the module cost changes, so the bonus applies to the changed
    // price, again cut to a whole number.
    result.Cost = static_cast<int>((1 + e.CostBonus) * static_cast<float>(result.Cost));
    result.Damage *= 1 + e.DamageBonus;
    result.Range *= 1 + e.RangeBonus;
    result.AtkSpeed *= 1 + e.AtkSpeedBonus;
    result.AOE *= 1 + e.AOEBonus;
    result.MyElementType = e.EType;
}

} // namespace game
