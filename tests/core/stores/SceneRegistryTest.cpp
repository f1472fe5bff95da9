/*
 * Checks the scene's registry component, MyAssetStaticManager: prices, lookups by name and level,
 * icons, colours and module texts. The fixture puts one registry into the scene and fills it with
 * small lists whose values differ enough to show which entry was picked. Most tests then call
 * static functions, which reach that component through MyAssetStaticManager::Link. Some answers
 * also depend on the inventory, the prototype slots or the settings, so a test sets these up
 * before it asks.
 */
#include <gtest/gtest.h>

#include "StoreKit.h"
#include "core/MyAssetStaticManager.h"
#include "modules/EmptyModule.h"
#include "modules/Mirror.h"
#include "modules/ModuleText.h"
#include "modules/Recycle.h"
#include "visuals/TowerVisual.h"

using namespace game;

namespace {

class SceneRegistry : public store_kit::StoreKit {
protected:
    // The StoreKit constructor has already run here, so the scene exists and rangeBoost is in the
    // database before the tree refers to it.
    SceneRegistry() {
        registry = Make("Registry")->AddComponent<MyAssetStaticManager>();
        // The index is the number of copies already held: 0 gives 10, 1 gives 20, 2 gives 40, and
        // higher counts stay at the last entry.
        registry->costTear1 = {10, 20, 40};
        registry->costTear2 = {100, 300};
        // The order 3, 7, 1 is deliberate: the first entry is neither the smallest nor the
        // largest, so a fallback to the first can be told from a search for the nearest.
        for (int n : {3, 7, 1}) {
            auto p = std::make_unique<UnitStatsPool>();
            p->name = "NewUnitPool_" + std::to_string(n);
            p->Count = n;
            registry->unitStatsPoolList.push_back(p.get());
            pools.push_back(std::move(p));
        }
        // Levels index this list from 0, so level 2 is the first one past its end.
        tree.list.resize(2);
        tree.list[0].list = {UpgradeNamed("Damage"), UpgradeNamed("AtkSpeed"), &rangeBoost};
        tree.list[0].Cost = 100;
        tree.list[1].list = {&rangeBoost};
        tree.list[1].Cost = 250;
        registry->upgradeList = {&tree};
    }

    // A second Recycle among the level-1 modules, so that the first has a relation there.
    ModulePrototype* recycle2Level1() {
        extraRecycle.level = 1;
        extraRecycle.name = "Recycle_1b";
        return &extraRecycle;
    }

    // Owned by its game object, so the pointer dangles once that object is destroyed.
    MyAssetStaticManager* registry = nullptr;
    Recycle extraRecycle;
    // Owns the pools; the registry's list holds raw pointers to them.
    std::vector<std::unique_ptr<UnitStatsPool>> pools;
    UpgradeTree tree;
};

TEST_F(SceneRegistry, ModulePricesCountOwnedAndSetCopies) {
    InventoryHolder* inv = MakeInventory();
    auto protos = ScenePrototypes();
    MakeDataHolder(protos);
    EXPECT_EQ(MyAssetStaticManager::GetModuleCost("DamageUp"), 10) << "no copy held";
    inv->inventoryModule = {ModuleOf("DamageUp", 3)};
    // Slots count as well as the inventory, and the module's level does not matter: one level 3
    // owned plus one level 1 in a slot makes two copies, hence costTear1[2] = 40.
    protos[4]->MyModes[2] = ModuleOf("DamageUp", 1);
    EXPECT_EQ(MyAssetStaticManager::GetModuleCost("DamageUp"), 40) << "one owned, one in a slot";
    // Four owned and one still in the slot make five copies, past the three prices in the list.
    inv->inventoryModule.assign(4, ModuleOf("DamageUp", 1));
    EXPECT_EQ(MyAssetStaticManager::GetModuleCost("DamageUp"), 40) << "the last price repeats";
    // The tier follows the class name; a class the registry has never seen is priced from the first.
    EXPECT_EQ(MyAssetStaticManager::GetModuleCost("LevelUp"), 100);
    // No copy of either class is held, so both get the first price of their tier: 100 from
    // costTear2, 10 from costTear1.
    EXPECT_EQ(MyAssetStaticManager::GetModuleCost("SomeNewModule"), 10);
    EXPECT_TRUE(MyAssetStaticManager::IsSecondTier("CostDecrease"));
    EXPECT_FALSE(MyAssetStaticManager::IsSecondTier("DamageUp"));

    EXPECT_FALSE(MyAssetStaticManager::CheckModuleActivation(ModuleOf("Mirror", 1)));
    // Opening goes by class name and takes effect on the next query, with the registry left
    // untouched.
    inv->OpenModule("Mirror");
    EXPECT_TRUE(MyAssetStaticManager::CheckModuleActivation(ModuleOf("Mirror", 1)));
}

TEST_F(SceneRegistry, LookupsByNameAndLevel) {
    EXPECT_EQ(registry->GetUnitStatsPoolByLevel(7)->Count, 7);
    EXPECT_EQ(registry->GetUnitStatsPoolByLevel(9)->Count, 3) << "the first entry when none matches";
    EXPECT_EQ(MyAssetStaticManager::GetCostUpgradesByLevelBasis(nullptr, 1), 250);
    // A level past the end of the tree costs 0 and offers an empty list; it does not fall back to
    // the last entry.
    EXPECT_EQ(MyAssetStaticManager::GetCostUpgradesByLevelBasis(nullptr, 2), 0);
    EXPECT_TRUE(MyAssetStaticManager::GetUpgradesByLevelBasis(nullptr, 2).empty());

    registry->allModules = {ModuleOf("DamageUp", 1), ModuleOf("DamageUp", 2)};
    EXPECT_EQ(MyAssetStaticManager::GetModuleByNameAndLevel("DamageUp", 2), ModuleOf("DamageUp", 2));
    // A module must match in both name and level. Unlike the pools above, a miss gives null and
    // not the first entry.
    EXPECT_EQ(MyAssetStaticManager::GetModuleByNameAndLevel("DamageUp", 3), nullptr);
    registry->allBasis = {Laser()};
    EXPECT_EQ(MyAssetStaticManager::GetBasis("Laser"), Laser());
    EXPECT_EQ(MyAssetStaticManager::GetUpgrade("Damage"), nullptr);

    SkillData stun, energy;
    stun.type = SkillType::Stun;
    energy.type = SkillType::Energy;
    // The fallback to the first skill needs a first skill, so an empty list gives null.
    EXPECT_EQ(registry->GetSkill(SkillType::Stun), nullptr);
    // Energy goes first so that finding Stun proves a match by type, while the absent DubleDame
    // falls back to Energy.
    registry->skills = {&energy, &stun};
    EXPECT_EQ(registry->GetSkill(SkillType::Stun), &stun);
    EXPECT_EQ(registry->GetSkill(SkillType::DubleDame), &energy);
}

TEST_F(SceneRegistry, AnOldPlayerIsOfferedTheSuccessorsForTheRun) {
    Store().SetInt("is_old_player", 1);
    std::vector<Upgrade*> offered = MyAssetStaticManager::GetUpgradesByLevelBasis(nullptr, 0);
    // "Damage" and "AtkSpeed" are swapped for their successors in place. rangeBoost has none, so
    // it stays, and the order is kept.
    EXPECT_EQ(offered, (std::vector<Upgrade*>{&highDamage, &highAtkSpeed, &rangeBoost}));
    // Clearing the flag does not bring the old upgrades back, because the first call replaced the
    // pointers inside the tree's own list.
    Store().SetInt("is_old_player", 0);
    EXPECT_EQ(MyAssetStaticManager::GetUpgradesByLevelBasis(nullptr, 0)[0], &highDamage)
        << "the tree itself was rewritten";
}

TEST_F(SceneRegistry, BaseNamesColoursAndTemplates) {
    struct Case {
        Basis* basis;
        const char* icon;
        const char* templ;
    };
    Basis gauss, unknown;
    gauss.Name = "GaussPremium";
    unknown.Name = "Catapult";
    // An unknown basis and a null one share the same fallbacks: the lock icon, but the template of
    // the gatling tower.
    const Case cases[] = {
        {&arrows, "stw_gatling_tower", "GatlingTower"},
        {&gauss, "stw_gauss_premium_tower", "GaussGunPremium"},
        {&unknown, "stw_lock_icon", "GatlingTower"},
        {nullptr, "stw_lock_icon", "GatlingTower"},
    };
    auto* proto = Make("p")->AddComponent<Prototype>();
    for (const Case& c : cases) {
        // One prototype serves every case, so the names must be read from its current basis. The
        // last case leaves the pointer null, so it does not outlast the local bases.
        proto->MyBasis = c.basis;
        EXPECT_EQ(MyAssetStaticManager::GetSpriteName(proto), c.icon);
        EXPECT_EQ(MyAssetStaticManager::GetTemplateName(proto), c.templ);
    }
    EXPECT_EQ(MyAssetStaticManager::GetTitleBasis(nullptr), "");
    EXPECT_EQ(MyAssetStaticManager::GetTitleBasis(&unknown), "");
    EXPECT_EQ(MyAssetStaticManager::GetTitleBasis(&arrows), "basis/basis_title_gatling_tower")
        << "no language is set, so the key stands";

    const engine::Color white(1, 1, 1, 1);
    // The cast passes the value 9, which gets the same white as None.
    EXPECT_EQ(MyAssetStaticManager::GetEmmisionTowerColor(static_cast<ElementType>(9)), white);
    EXPECT_EQ(MyAssetStaticManager::GetEmmisionTowerColor(ElementType::Water), engine::Color(0, 0.463f, 1, 1));
    EXPECT_EQ(MyAssetStaticManager::GetEmmisionTowerColor(ElementType::None), white);
    // The tower view takes its colours from here.
    EXPECT_EQ(TowerVisual::EmissionColorOf(ElementType::Air), MyAssetStaticManager::AirColor);
}

TEST_F(SceneRegistry, DescriptionsAndRelationsComeFromTheModuleFamilies) {
    ModulePrototype* du = ModuleOf("DamageUp", 1);
    ModulePrototype* mirror = ModuleOf("Mirror", 1);
    ModulePrototype* recycle = ModuleOf("Recycle", 1);
    ModulePrototype* empty = db->FindModule("EmptyModule", 1);
    // The checks below dereference du and cast recycle to its class, so a null must end the test
    // here.
    ASSERT_TRUE(du && mirror && recycle && empty);
    // Two Recycle modules are needed, as the relation expected below is between one Recycle and
    // another.
    const ModuleSet set{du, mirror, recycle, ModuleOf("Recycle", 2)};

    EXPECT_EQ(MyAssetStaticManager::GetModuleCompoundString(nullptr, set, 0), "");
    EXPECT_EQ(MyAssetStaticManager::GetModuleCompoundString(empty, set, 0), "");
    EXPECT_EQ(MyAssetStaticManager::GetModuleCompoundString(du, set, 0), ModuleText::OwnText(*du, set).value());
    EXPECT_EQ(MyAssetStaticManager::GetModuleCompoundString(mirror, set, 1), Mirror::GetInteractionString(set, 1));
    std::vector<ModuleRelation> expected;
    // This one call returns the text and also fills expected with the relations, giving the
    // reference for both registry functions.
    const std::string recycleText = static_cast<const Recycle*>(recycle)->GetInteractionString(set, expected);
    EXPECT_EQ(MyAssetStaticManager::GetModuleCompoundString(recycle, set, 2), recycleText);

    const std::vector<ModuleRelation> relations = MyAssetStaticManager::GetModuleCompound(recycle, set);
    ASSERT_EQ(relations.size(), expected.size());
    // Guards relations[0] and also rules out that the sizes above matched merely because both were
    // 0.
    ASSERT_FALSE(relations.empty());
    EXPECT_EQ(relations[0].First, std::type_index(typeid(Recycle)));
    EXPECT_FALSE(relations[0].Third);
    EXPECT_TRUE(MyAssetStaticManager::GetModuleCompound(nullptr, set).empty());

    // The developer check logs each relation of its module within the level-1 modules.
    db->MyModules.push_back(recycle2Level1());
    registry->testMod = recycle;
    // Must come after the second level-1 Recycle was added to the database, or the count would not
    // cover it.
    const auto levelOne = MyAssetStaticManager::GetModuleCompound(recycle, db->GetModuleByLevel(1));
    ASSERT_FALSE(levelOne.empty());
    // Drops earlier messages so that the counts below belong to TestWithTestMod alone.
    log.Clear();
    registry->TestWithTestMod();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(levelOne.size()));
    // The count with the text filter equals the count without it, so no error of another wording
    // was logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Recycle Recycle False"), static_cast<int>(levelOne.size()));
}

TEST_F(SceneRegistry, OneRegistryPerSceneAndNoneAfterIt) {
    engine::GameObject* second = Make("Second");
    second->AddComponent<MyAssetStaticManager>();
    // The second registry is removed in the course of a frame, so its absence can be checked only
    // after a step.
    Step();
    EXPECT_EQ(second->GetComponent<MyAssetStaticManager>(), nullptr);
    EXPECT_EQ(MyAssetStaticManager::Link.get(), registry);
    // Immediate destruction clears Link without a frame. From here on registry must not be used,
    // and static lookups answer null.
    engine::DestroyImmediate(registry->gameObject());
    EXPECT_FALSE(MyAssetStaticManager::Link);
    EXPECT_EQ(MyAssetStaticManager::GetModuleByNameAndLevel("DamageUp", 1), nullptr);
}

} // namespace
