/*
 * Answers lookups over the asset lists of the scene's registry: prices, upgrades, skills, unit
 * pools, base names and module descriptions. Awake publishes the one live instance in Link, and
 * the static lookups reach the lists through it, so before Awake or after OnDestroy they return
 * null, zero or an empty result. Module texts and relations are not stored here; they are worked
 * out on request by running the module's own family calculation against a given set. Most lookups
 * are linear scans that skip null entries and take the first match.
 */
#include "core/MyAssetStaticManager.h"

#include <algorithm>

#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "core/InventoryHolder.h"
#include "core/ModuleSlotKey.h"
#include "engine/content/TypeRegistry.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"
#include "modules/LevelUp.h"
#include "modules/Mirror.h"
#include "modules/ModuleFamilies.h"
#include "modules/Prototype.h"
#include "modules/Recycle.h"

namespace game {

engine::Ref<MyAssetStaticManager> MyAssetStaticManager::Link;

const engine::Color MyAssetStaticManager::AirColor{1, 0.643f, 0, 1};
const engine::Color MyAssetStaticManager::EarthColor{0, 1, 0.047f, 1};
const engine::Color MyAssetStaticManager::FireColor{1, 0, 0.392f, 1};
const engine::Color MyAssetStaticManager::NoneColor{1, 1, 1, 1};
const engine::Color MyAssetStaticManager::WaterColor{0, 0.463f, 1, 1};

namespace {

// One row of fixed names for a tower base; name is the key and the other three are what the
// getters below hand out.
struct BasisNames {
    const char* name;
    const char* titleKey;
    const char* icon;
    const char* templateName;
};

// A base without a row here still works but gets the fallbacks: an empty title, the lock icon and
// the GatlingTower template.
constexpr BasisNames kBases[] = {
    {"Arrows", "basis/basis_title_gatling_tower", "stw_gatling_tower", "GatlingTower"},
    {"Laser", "basis/basis_title_laser_tower", "stw_laser_tower", "LaserTower"},
    {"Rocket", "basis/basis_title_rocket_tower", "stw_rocket_tower", "RocketTower"},
    {"Gauss", "basis/basis_title_gauss_tower", "stw_gauss_tower", "GaussGun"},
    {"Mortar", "basis/basis_title_mortar_tower", "stw_mortar_tower", "MortarTower"},
    {"Disruptor", "basis/basis_title_disrupter_tower", "stw_disrupter_tower", "DisruptorTower"},
    {"RocketPremium", "basis/basis_title_rocket_premium_tower", "stw_rocket_premium_tower", "RocketTowerpremium"},
    {"LaserPremium", "basis/basis_title_laser_premium_tower", "stw_laser_premium_tower", "LaserTowerpremium"},
    {"GaussPremium", "basis/basis_title_gauss_premium_tower", "stw_gauss_premium_tower", "GaussGunPremium"},
};

// Matches the basis's Name field, not the asset's name that GetBasis searches by. Null, both for
// no basis and for an unlisted one, so callers need a single check.
const BasisNames* NamesOf(const Basis* basis) {
    if (!basis) return nullptr;
    for (const BasisNames& n : kBases)
        if (basis->Name == n.name) return &n;
    return nullptr;
}

// Class names compared exactly. A module class that is not listed is priced from costTear1, so a
// new one lands in the first tier by default.
constexpr const char* kSecondTier[] = {"AOEUp",         "PercentDamage", "LevelUp",        "SelfDestruct",
                                       "AOESlowOnKill", "LivesUpOnKill", "AOEStunOnKill", "CostDecrease"};

MyAssetStaticManager* Registry() { return MyAssetStaticManager::Link.get(); }

// The relations and texts of `mod` from its family's calculation; the hook it returns is dropped.
void CalculateFamily(const ModulePrototype& mod, const ModuleSet& set, std::vector<std::string>& desc,
                     std::vector<ModuleRelation>& relations) {
    // The casts are separate tests, not an else chain: a module that belongs to several families
    // runs each calculation, and all append to the same two lists. A module of no family leaves
    // both lists as they were.
    if (auto* m = dynamic_cast<const OnHitModule*>(&mod)) (void)m->CalculateEffects(set, desc, relations);
    if (auto* m = dynamic_cast<const OnHitBuffModule*>(&mod)) (void)m->CalculateEffects(set, desc, relations);
    if (auto* m = dynamic_cast<const BaseBonusModule*>(&mod)) (void)m->CalculateEffects(set, desc, relations);
    if (auto* m = dynamic_cast<const OnKillModule*>(&mod)) (void)m->CalculateEffects(set, desc, relations);
    if (auto* m = dynamic_cast<const AOEOnKillModule*>(&mod)) (void)m->CalculateEffects(set, desc, relations);
    // This family's calculation also takes the hooks of the others; empty ones are enough, since
    // only the texts and relations are wanted here.
    if (auto* m = dynamic_cast<const AddAttacksModule*>(&mod))
        (void)m->CalculateEffects(set, desc, OnHitHook{}, OnHitBuffHook{}, OnKillHook{}, AOEOnKillHook{}, relations);
    if (auto* m = dynamic_cast<const StaticBonusModule*>(&mod)) (void)m->CalculateEffects(set, desc, relations);
}

} // namespace

// The first instance wins. A second one destroys itself and returns before touching Link, so
// lookups keep using the lists of the first.
void MyAssetStaticManager::Awake() {
    if (Link && Link.get() != this) {
        engine::Destroy(this);
        return;
    }
    Link = this;
}

// The check matters for a rejected duplicate: its destruction must not clear the Link of the
// instance that stays.
void MyAssetStaticManager::OnDestroy() {
    if (Link.get() == this) Link.Reset();
}

// Level 3 looks for the pool named "NewUnitPool_3". A level without its own pool gets the first
// entry of the list, so null comes back only when the list is empty or that entry is null.
UnitStatsPool* MyAssetStaticManager::GetUnitStatsPoolByLevel(int level) const {
    const std::string wanted = "NewUnitPool_" + std::to_string(level);
    for (UnitStatsPool* p : unitStatsPoolList)
        if (p && p->name == wanted) return p;
    return unitStatsPoolList.empty() ? nullptr : unitStatsPoolList.front();
}

// Without a module or a live inventory the answer is false, the same as for a module the inventory
// does not report.
bool MyAssetStaticManager::CheckModuleActivation(const ModulePrototype* module) {
    if (!module || !InventoryHolder::Link) return false;
    return InventoryHolder::Link->CheckModuleInShop(module->SpriteName());
}

bool MyAssetStaticManager::IsSecondTier(const std::string& name) {
    return std::find(std::begin(kSecondTier), std::end(kSecondTier), name) != std::end(kSecondTier);
}

// Prices the next copy of a module by how many are already held, counting both the inventory and
// the modules mounted in prototypes. A result of 0 with an error in the log means that no price
// was found, not that the module is free.
int MyAssetStaticManager::GetModuleCost(const std::string& name) {
    int held = 0;
    if (InventoryHolder* inv = InventoryHolder::Link.get())
        for (const ModulePrototype* m : inv->inventoryModule)
            if (m && m->SpriteName() == name) ++held;
    if (DataHolder* store = DataHolder::Link.get())
        for (const auto& p : store->prototypes) {
            if (!p) continue;
            // Mounted copies count too, so moving a module from the inventory into a tower does
            // not lower the price of the next one.
            for (const ModulePrototype* m : p->MyModes)
                if (m && m->SpriteName() == name) ++held;
        }
    MyAssetStaticManager* reg = Registry();
    if (!reg) {
        engine::Log::Error("GetModuleCost('", name, "') outside a scene with the asset registry");
        return 0;
    }
    const std::vector<int>& tier = IsSecondTier(name) ? reg->costTear2 : reg->costTear1;
    if (tier.empty()) {
        engine::Log::Error("the asset registry has no module prices for '", name, "'");
        return 0;
    }
    const int last = static_cast<int>(tier.size()) - 1;
    // The count is the index, capped at the last entry. With prices {10, 20, 30}, no copies held
    // gives 10, two give 30, and five still give 30.
    return tier[static_cast<size_t>(std::min(held, last))];
}

// Gives the relations of mod with the set; the texts gathered on the way are dropped. A null mod
// gives an empty list.
std::vector<ModuleRelation> MyAssetStaticManager::GetModuleCompound(const ModulePrototype* mod,
                                                                   const ModuleSet& modsToCompound) {
    std::vector<ModuleRelation> relations;
    std::vector<std::string> desc;
    if (!mod) return relations;
    const ModuleSet set(modsToCompound.begin(), modsToCompound.end());
    CalculateFamily(*mod, set, desc, relations);
    // Recycle adds its relations while building its text, so it is called for that side effect
    // alone. A module that also casts to LevelUp is left out here, as GetModuleCompoundString
    // sends it to the LevelUp branch.
    if (auto* r = dynamic_cast<const Recycle*>(mod); r && !dynamic_cast<const LevelUp*>(mod))
        (void)r->GetInteractionString(set, relations);
    return relations;
}

// Returns the text of mod within the set. The family calculation supplies a default, its first
// description, which the three special classes below replace with their own text; index matters to
// Mirror alone.
std::string MyAssetStaticManager::GetModuleCompoundString(const ModulePrototype* mod, const ModuleSet& modsToCompound,
                                                          int index) {
    std::vector<ModuleRelation> relations;
    std::vector<std::string> desc;
    if (!mod) return "";
    const ModuleSet set(modsToCompound.begin(), modsToCompound.end());
    CalculateFamily(*mod, set, desc, relations);
    // Tested before Recycle, so a module that casts to both gets the LevelUp text.
    if (auto* l = dynamic_cast<const LevelUp*>(mod)) return l->GetInteractionString(set);
    if (auto* r = dynamic_cast<const Recycle*>(mod)) return r->GetInteractionString(set, relations);
    if (dynamic_cast<const Mirror*>(mod)) return Mirror::GetInteractionString(set, index);
    return desc.empty() ? "" : desc.front();
}

// An unknown type yields the first skill rather than null, so a caller that depends on the type
// has to compare it on the result. Null still comes back for an empty list or a null first entry.
SkillData* MyAssetStaticManager::GetSkill(SkillType type) const {
    if (skills.empty()) return nullptr;
    for (SkillData* s : skills)
        if (s && s->type == type) return s;
    return skills.front();
}

// Ignores the basis: the first tree serves all towers. The level is a zero-based index into the
// tree, and one out of range gives an empty list.
std::vector<Upgrade*> MyAssetStaticManager::GetUpgradesByLevelBasis(const Basis*, int level) {
    MyAssetStaticManager* reg = Registry();
    UpgradeTree* tree = reg && !reg->upgradeList.empty() ? reg->upgradeList.front() : nullptr;
    if (!tree || level < 0 || level >= static_cast<int>(tree->list.size())) return {};
    // The tree's own list: once rewritten for an old player it offers the successors for the run.
    std::vector<Upgrade*>& offered = tree->list[static_cast<size_t>(level)].list;
    // The entries are replaced through a reference, so the change stays in the loaded tree. Later
    // calls find the successors in place, and a null left by a failed lookup is skipped.
    if (DataHolder::OldPlayer()) {
        for (Upgrade*& u : offered) {
            if (!u) continue;
            if (u->name == "AtkSpeed") u = DataAssetDatabase::GetUpgradeByNameS("HighAtkSpeed");
            else if (u->name == "Damage") u = DataAssetDatabase::GetUpgradeByNameS("HighDamage");
        }
    }
    // Returned by value: a caller may reorder or trim its copy without altering the tree.
    return offered;
}

// Uses the same tree and index range as GetUpgradesByLevelBasis. A level out of range costs 0, so
// check that upgrades are offered before reading 0 as a price.
int MyAssetStaticManager::GetCostUpgradesByLevelBasis(const Basis*, int level) {
    MyAssetStaticManager* reg = Registry();
    UpgradeTree* tree = reg && !reg->upgradeList.empty() ? reg->upgradeList.front() : nullptr;
    if (!tree || level < 0 || level >= static_cast<int>(tree->list.size())) return 0;
    return tree->list[static_cast<size_t>(level)].Cost;
}

engine::Color MyAssetStaticManager::GetEmmisionTowerColor(ElementType elType) {
    switch (elType) {
    case ElementType::Air: return AirColor;
    case ElementType::Earth: return EarthColor;
    case ElementType::Fire: return FireColor;
    case ElementType::None: return NoneColor;
    case ElementType::Water: return WaterColor;
    }
    // Reached only by a value outside the listed enumerators, such as a number cast to
    // ElementType; it gets the same white as None.
    return engine::Color(1, 1, 1, 1);
}

std::string MyAssetStaticManager::GetTitleBasis(const Basis* basis) {
    const BasisNames* n = NamesOf(basis);
    return n ? engine::Localization::Get(n->titleKey) : std::string();
}

std::string MyAssetStaticManager::GetSpriteNameByBasis(const Basis* basis) {
    const BasisNames* n = NamesOf(basis);
    return n ? n->icon : LockIconName;
}

std::string MyAssetStaticManager::GetSpriteName(const Prototype* prototype) {
    return GetSpriteNameByBasis(prototype ? prototype->MyBasis : nullptr);
}

// Falls back to the gatling template, so a prototype without a known basis still names a template.
std::string MyAssetStaticManager::GetTemplateName(const Prototype* prototype) {
    const BasisNames* n = NamesOf(prototype ? prototype->MyBasis : nullptr);
    return n ? n->templateName : "GatlingTower";
}

// Rebuilds the asset name with ModuleSlotKey, so "DamageUp" and 3 look for "DamageUp_3". Both
// parts must match; there is no fallback to another level.
ModulePrototype* MyAssetStaticManager::GetModuleByNameAndLevel(const std::string& name, int level) {
    MyAssetStaticManager* reg = Registry();
    if (!reg) return nullptr;
    const std::string wanted = ModuleSlotKey{name, level}.ToString();
    for (ModulePrototype* m : reg->allModules)
        if (m && m->name == wanted) return m;
    return nullptr;
}

Upgrade* MyAssetStaticManager::GetUpgrade(const std::string& name) {
    MyAssetStaticManager* reg = Registry();
    if (!reg) return nullptr;
    for (Upgrade* u : reg->allUpgrade)
        if (u && u->name == name) return u;
    return nullptr;
}

// Compares the asset's name, whereas the title and icon getters go by the Name field; the two are
// separate strings.
Basis* MyAssetStaticManager::GetBasis(const std::string& name) {
    MyAssetStaticManager* reg = Registry();
    if (!reg) return nullptr;
    for (Basis* b : reg->allBasis)
        if (b && b->name == name) return b;
    return nullptr;
}

// Logs how testMod relates to the level 1 modules, one line per relation with both type names and
// the flag. A null testMod logs nothing.
void MyAssetStaticManager::TestWithTestMod() const {
    const std::vector<ModuleRelation> relations =
        GetModuleCompound(testMod, DataAssetDatabase::GetModuleByLevelS(1));
    for (const ModuleRelation& r : relations)
        engine::Log::Error(engine::TypeRegistry::NameOf(r.First), " ", engine::TypeRegistry::NameOf(r.Second), " ",
                           r.Third ? "True" : "False");
}

} // namespace game
