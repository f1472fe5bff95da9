/*
 * Checks the game's data assets from the bottom up: the defaults of fresh objects, the arithmetic
 * of elements and upgrade costs, and then the registry that hands them out. The registry is
 * reached through Link, which loads it on first use and returns the same object afterwards. Its
 * Get lookups fall back to the first entry with a warning, while its Find lookups return null, and
 * the tests hold the two families apart. The last test fills a database by hand, so its results
 * don't depend on the stored assets.
 */
#include <gtest/gtest.h>

#include "core/DataAssetDatabase.h"
#include "core/PlotItem.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/content/Register.h"
#include "modules/ModulePrototype.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class DataAssets : public testing_support::EngineFixture {};

TEST_F(DataAssets, NewInstancesCarryTheirDefaults) {
    Mission m;
    EXPECT_EQ(m.LevelName, "");
    EXPECT_EQ(m.Level, 1);
    EXPECT_EQ(m.Gold, 100);
    EXPECT_EQ(m.CrystalPerStar, 10);
    EXPECT_EQ(m.StartEnergy, 90);
    EXPECT_EQ(m.CountSoul, 10);
    EXPECT_FLOAT_EQ(m.DifficultyFactor, 2);
    EXPECT_FLOAT_EQ(m.GoldFactor, 2);
    EXPECT_FALSE(m.HaveChalange);
    EXPECT_EQ(m.StartEnergyChallenge, 100);
    EXPECT_EQ(m.CountSoulChallenge, 10);
    UnitStats u;
    HydraStats h;
    EXPECT_EQ(u.UnitArmorType, ArmorType::NORMAL);
    EXPECT_EQ(h.model, ModelEnum::Default);
    EXPECT_TRUE(h.childs.empty());
    EXPECT_EQ(PlotDataItem{}.speakerPosition, CHARACTER_POSITION::RIGHT);
    EXPECT_EQ(SkillItem{}.Name, "");
}

TEST_F(DataAssets, ElementsAndTheUpgradeTree) {
    Element e;
    e.name = "Fire";
    // One factor per attacking element, indexed by the element's value: Fire takes entry 2, so 10
    // * 0.5 = 5, and Water takes entry 3, so 10 * 2 = 20.
    e.DamageK = {1, 1, 0.5f, 2, 1};
    EXPECT_FLOAT_EQ(e.CalculateIncomingDamage(10, ElementType::Fire), 5.0f);
    EXPECT_FLOAT_EQ(e.CalculateIncomingDamage(10, ElementType::Water), 20.0f);
    // An attacker element without an entry: logged, and the damage passes unchanged.
    e.DamageK = {1, 1};
    EXPECT_FLOAT_EQ(e.CalculateIncomingDamage(10, ElementType::Earth), 10.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no damage factor"), 1);

    // A value outside the enum has no opposite and must give None.
    EXPECT_EQ(Element::GetOppositeElement(static_cast<ElementType>(7)), ElementType::None);
    EXPECT_EQ(Element::GetOppositeElement(ElementType::Water), ElementType::Fire);
    EXPECT_EQ(Element::GetOppositeElement(ElementType::Air), ElementType::Earth);

    UpgradeTree tree;
    tree.list.resize(2);
    tree.list[0].Cost = 100;
    tree.list[1].Cost = 250;
    // Levels outside the list cost 0. With two entries the valid levels are 0 and 1, and level 2,
    // equal to the list's size, is the maximum.
    EXPECT_EQ(tree.GetCostByLevel(-1), 0);
    EXPECT_EQ(tree.GetCostByLevel(2), 0);
    EXPECT_EQ(tree.GetCostByLevel(1), 250);
    EXPECT_TRUE(tree.isMaxLevel(2));
    EXPECT_FALSE(tree.isMaxLevel(1));
}

TEST_F(DataAssets, RegistryLoadsOnceAndAnswersLookups) {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DataAssetDatabase::Link(), db) << "loaded once and kept";
    // Level -1 stands for the endless mission; ordinary missions are numbered from 1.
    EXPECT_EQ(DataAssetDatabase::GetMissionbyLevelS(-1)->LevelName, "Infinity");
    EXPECT_EQ(DataAssetDatabase::GetMissionbyLevelS(1)->Level, 1);
    EXPECT_EQ(DataAssetDatabase::GetElementS(ElementType::Earth), db->MyElements[4]);
    EXPECT_EQ(DataAssetDatabase::GetElementS(ElementType::Earth)->EType, ElementType::Earth);
    EXPECT_EQ(Element::GetElement(ElementType::Water), db->MyElements[3]);
    EXPECT_EQ(DataAssetDatabase::BonusData()->name, "SpotBonus");

    // A basis is found by its asset name or by its kind name.
    EXPECT_EQ(DataAssetDatabase::GetBasisByNameS("Laser")->name, "Laser");
    EXPECT_EQ(DataAssetDatabase::GetBasisByNameS("Mortar")->name, "MortarBasis");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Lookups that find nothing: the first entry, with a warning; the Find forms answer none.
    const SkillType kNoSkill = static_cast<SkillType>(9); // the registry holds every skill type
    // Plain void pointers let lookups of three different asset types share one table. The lookups
    // run while the table is being filled, which is when the three warnings are logged.
    struct Case {
        const void* got;
        const void* expected;
    };
    const Case fallbacks[] = {
        {db->GetBasisByName("Nope"), db->MyTowerBasis.front()},
        {db->GetUpgradeByName("Nope"), db->MyUpgrades.front()},
        {db->GetSkillByType(kNoSkill), db->MySkills.front()},
    };
    for (const auto& c : fallbacks) EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "using the first one"), 3);
    EXPECT_EQ(db->FindBasisByName("Nope"), nullptr);
    EXPECT_EQ(db->FindUpgradeByName("Nope"), nullptr);
    EXPECT_EQ(db->FindSkillByType(kNoSkill), nullptr);

    // A mission number outside the list is refused, not read out of bounds.
    EXPECT_EQ(db->GetMission(0), nullptr);
    // With numbering from 1, MissionCount() itself is still valid and one more is the first number
    // past the end.
    EXPECT_EQ(db->GetMission(db->MissionCount() + 1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no mission"), 2);
}

TEST_F(DataAssets, AssetsReferToSharedAssets) {
    auto& content = engine.System<engine::Content>();
    auto* hydra = content.LoadAsset<HydraStats>("Hydra");
    auto* runner = content.LoadAsset<UnitStats>("Runner");
    ASSERT_NE(hydra, nullptr);
    ASSERT_EQ(hydra->childs.size(), 2u);
    // Compares addresses: the child has to be the very asset that was loaded by name, not an equal
    // copy.
    EXPECT_EQ(hydra->childs[0], runner);
    EXPECT_EQ(runner->MyElement, DataAssetDatabase::GetElementS(ElementType::Fire));
}

// Stand-ins under names no game module class uses.
class ProbeBurn : public ModulePrototype {};
class ProbeMirror : public ModulePrototype {};

TEST_F(DataAssets, ModulesByClassNameAndLevel) {
    // Modules are looked up by class name, so both probe classes are registered under theirs
    // before the first lookup.
    engine::RegisterAsset<ProbeBurn>("ProbeBurn");
    engine::RegisterAsset<ProbeMirror>("ProbeMirror");
    ProbeBurn burn1, burn2;
    burn1.level = 1;
    burn2.level = 2;
    ProbeMirror mirror1;
    mirror1.level = 1;
    DataAssetDatabase db;
    // burn1 comes first and is therefore the fallback: asking for ProbeMirror at level 5 gives
    // burn1, although a ProbeMirror of level 1 exists.
    db.MyModules = {&burn1, &burn2, &mirror1};
    EXPECT_EQ(mirror1.SpriteName(), "ProbeMirror");
    EXPECT_EQ(db.GetModule("ProbeBurn", 2), &burn2);
    EXPECT_EQ(db.GetModule("ProbeMirror", 1), &mirror1);
    EXPECT_EQ(db.GetModule("ProbeMirror", 5), &burn1) << "a level that does not exist falls back";
    EXPECT_EQ(db.GetModule("Nothing", 1), &burn1);
    EXPECT_EQ(db.FindModule("ProbeMirror", 5), nullptr);
    // The result keeps the order of MyModules.
    EXPECT_EQ(db.GetModuleByLevel(1), (std::vector<ModulePrototype*>{&burn1, &mirror1}));
    EXPECT_TRUE(db.GetModuleByLevel(9).empty());
}

} // namespace
