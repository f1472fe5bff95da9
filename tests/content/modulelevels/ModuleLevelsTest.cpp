// The module ladder of the game's content: which levels each class has, that
// every level is worth its price, and that the strongest sets a player can
// build still compute without a logged problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/MyAssetStaticManager.h"
#include "core/PrototypeData.h"
#include "engine/content/Content.h"
#include "engine/content/SampleTypes.h"
#include "engine/content/Json.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The workshop levels a module up to this level; higher levels come only from LevelUp modules.
constexpr int kWorkshopTop = 5;
constexpr int kRaisedTop = 7;

struct ClassLevels {
    const char* name;
    int levels;
    std::vector<const char*> mainValues; // each rises strictly from level to level
};

// In registry order. The unfinished classes and EmptyModule do nothing in battle: one level only.
const std::vector<ClassLevels> kClasses = {
    {"DamageUp", kRaisedTop, {"DamageIncrease"}},
    {"AttackSpeedUp", kRaisedTop, {"AttackSpeedIncrease"}},
    {"RangeUp", kRaisedTop, {"RangeIncrease"}},
    {"AOEUp", kRaisedTop, {"AOEPercentIncrease", "AOEIncrease"}},
    {"CostDecrease", kRaisedTop, {"CostDecreasePercentage"}},
    {"CriticalStrike", kRaisedTop, {"CritChance", "DamageMultiplier"}},
    {"ChainAttack", kRaisedTop, {"TargetsCount", "DamagePassed", "DistanceMax"}},
    {"AttackSpeedHeatUp", kRaisedTop, {"AttackSpeedPercentBonusPerBuff"}},
    {"DamageHeatUp", kRaisedTop, {"DamagePercentBonusPerBuff"}},
    {"RangeHeatUp", kRaisedTop, {"RangePercentBonusPerBuff"}},
    {"Charge", kRaisedTop, {"MaxDamage"}},
    {"DamageFromEnergy", kRaisedTop, {"DamageFromEnergyPercentage"}},
    {"Income", kRaisedTop, {"IncomeVal"}},
    {"SelfDestruct", kRaisedTop, {"TowerDamageBonus"}},
    {"SplitShot", 1, {}},
    // A LevelUp is never raised itself, so it stops where the workshop stops.
    {"LevelUp", kWorkshopTop, {"LevelUpVal"}},
    {"Mirror", kRaisedTop, {"TowerDamageBonus", "TowerRangeBonus", "TowerAtkSpeedBonus", "TowerAOEBonus"}},
    {"Recycle", kRaisedTop, {"sellPersent"}},
    {"EmptyModule", 1, {}},
    {"EnergyOnKill", kRaisedTop, {"EnergyIncrease"}},
    {"Overkill", kRaisedTop, {"EnergyIncrease"}},
    {"LivesUpOnKill", kRaisedTop, {"LivesPerKill"}},
    {"RaiseDead", 1, {}},
    {"AOEDamageOnKill", kRaisedTop, {"AOE", "DamagePercentage"}},
    {"AOESlowOnKill", kRaisedTop, {"AOE", "Duration", "SlowPercentage"}},
    {"AOEStunOnKill", kRaisedTop, {"AOE", "Duration"}},
    {"AOEKnockBackOnKill", 1, {}},
    {"AOEBurn", kRaisedTop, {"CreationChance", "DamagePercentage", "PoolAOE"}},
    {"Burn", kRaisedTop, {"DamagePercentage"}},
    {"DesolatorOnHit", kRaisedTop, {"DamagePercentage"}},
    {"EnergyOnHit", kRaisedTop, {"EnergyIncrease"}},
    {"Fear", kRaisedTop, {"Duration"}},
    {"Infest", 1, {}},
    {"KnockBackOnHit", 1, {}},
    {"PercentDamage", kRaisedTop, {"BasePercent"}},
    {"SlowOnHit", kRaisedTop, {"Duration", "SlowPercentage"}},
    {"StunOnHit", kRaisedTop, {"Duration"}},
};

// Values where less is better for the player; every other number may only grow with the level.
const std::set<std::string> kLowerIsBetter = {"IncomeTime", "DamageCost", "DisableDurationK"};
// Classes whose own add-on cost is never charged or would undo their effect.
const std::set<std::string> kNoAddOnCost = {"Mirror", "CostDecrease", "EmptyModule"};

// Shares that must stay inside [low, high] (a slow of 1 would stop a unit for good).
struct Range {
    double low, high;
};
const std::map<std::string, Range> kFractions = {
    {"SelfStackPercent", {0, 1}},       {"CreationChance", {0, 1}},  {"CritChance", {0, 1}},
    {"DisableChance", {0.01, 1}},       {"DamagePassed", {0, 0.99}}, {"sellPersent", {0, 1}},
    {"CostDecreasePercentage", {0, 0.9}}, {"SlowPercentage", {0, 0.9}},
};

// Design-time values that the editor derives from the others.
struct Derived {
    const char* field;
    std::function<double(const engine::Json&)> from;
};
const std::vector<Derived> kDerived = {
    {"RecomendedAddCost", [](const engine::Json& a) { return a["CritChance"].get<double>() *
                                                              (a["DamageMultiplier"].get<double>() - 1); }},
    {"DamagePercentBonusPerStack",
     [](const engine::Json& a) { return a["MaxDamage"].get<double>() / a["MaxStacks"].get<double>(); }},
    {"IncomeVal", [](const engine::Json& a) { return 1 / a["IncomeTime"].get<double>(); }},
    {"RecomendedChance", [](const engine::Json& a) {
         return a["TowerDamageBonus"].get<double>() / a["DisableDurationK"].get<double>();
     }},
    {"EnergyPerKillRef", [](const engine::Json& a) { return a["AddOnCost"].get<double>() * 2.25 / 4000; }},
    {"EnergyPerDmgRef", [](const engine::Json& a) { return a["AddOnCost"].get<double>() * 2.25 / 4000; }},
};

std::string AssetName(const std::string& cls, int level) { return cls + "_" + std::to_string(level); }

class ModuleLevels : public testing_support::EngineFixture {
protected:
    ModuleLevels() { engine::RegisterSampleTypes(); }

    engine::Content& content() { return engine.System<engine::Content>(); }
    DataAssetDatabase* db() { return DataAssetDatabase::Link(); }

    // The asset file of a module, as written.
    engine::Json File(const std::string& cls, int level) {
        std::ifstream in(content().AssetPath(cls, AssetName(cls, level)));
        EXPECT_TRUE(in.good()) << AssetName(cls, level);
        if (!in.good()) return engine::Json::object();
        return engine::Json::parse(in);
    }

    // "<Class>/<Class>_<level>" of every module asset file in the content.
    std::set<std::string> ModuleFiles() {
        std::set<std::string> out;
        const fs::path dir = fs::path(engine::Content::DefaultRoot()) / "assets";
        for (const auto& type : fs::directory_iterator(dir)) {
            if (!type.is_directory()) continue;
            for (const auto& e : fs::directory_iterator(type.path())) {
                if (e.path().extension() != ".json") continue;
                const std::string cls = type.path().filename().string(), name = e.path().stem().string();
                if (dynamic_cast<ModulePrototype*>(content().LoadAsset(cls, name))) out.insert(cls + "/" + name);
            }
        }
        return out;
    }

    Prototype* Design(const std::vector<std::string>& slots) {
        Prototype* p = Make("design")->AddComponent<Prototype>();
        PrototypeData record("prototype_1", ShareAsset(DataAssetDatabase::GetBasisByNameS("Laser")));
        for (size_t i = 0; i < slots.size(); ++i) record.MyModes[i] = slots[i];
        p->SetData(record);
        return p;
    }

    void ExpectQuietLog(const std::string& what) {
        for (const engine::LogEntry& e : log.Entries())
            EXPECT_TRUE(e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Warning)
                << what << ": " << e.text;
        log.Clear();
    }
};

TEST_F(ModuleLevels, RegistryHoldsEveryLevelOfEveryClassInOrder) {
    ASSERT_NE(db(), nullptr);
    // The registry's classes, in order of first appearance, with their levels in registry order.
    std::vector<std::string> order;
    std::map<std::string, std::vector<int>> levels;
    std::set<std::string> listed;
    for (const ModulePrototype* m : db()->MyModules) {
        ASSERT_NE(m, nullptr);
        const std::string cls = m->SpriteName();
        if (!levels.count(cls)) order.push_back(cls);
        levels[cls].push_back(m->level);
        EXPECT_EQ(m->name, AssetName(cls, m->level)) << "the file's level is the asset's level";
        EXPECT_TRUE(listed.insert(cls + "/" + m->name).second) << m->name << " listed twice";
    }
    std::vector<std::string> expectedOrder;
    for (const ClassLevels& c : kClasses) expectedOrder.push_back(c.name);
    EXPECT_EQ(order, expectedOrder) << "classes grouped, in their order";
    for (const ClassLevels& c : kClasses) {
        std::vector<int> expected(static_cast<size_t>(c.levels));
        for (int l = 1; l <= c.levels; ++l) expected[static_cast<size_t>(l - 1)] = l;
        EXPECT_EQ(levels[c.name], expected) << c.name << ": levels 1.." << c.levels << ", level 1 first";
    }
    EXPECT_EQ(listed, ModuleFiles()) << "the registry lists exactly the module files";
    ExpectQuietLog("loading the modules");
}

TEST_F(ModuleLevels, EveryLevelIsWorthItsPrice) {
    for (const ClassLevels& c : kClasses) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Json> ladder;
        for (int l = 1; l <= c.levels; ++l) ladder.push_back(File(c.name, l));
        const bool working = c.levels > 1;

        for (int l = 1; l <= c.levels; ++l) {
            const engine::Json& a = ladder[static_cast<size_t>(l - 1)];
            SCOPED_TRACE(l);
            const int cost = a.value("levelUpCost", 0);
            if (!working || l >= kWorkshopTop) {
                EXPECT_EQ(cost, 0) << "the workshop never levels past this";
            } else {
                EXPECT_GT(cost, 0);
                if (l > 1) {
                    EXPECT_GT(cost, ladder[static_cast<size_t>(l - 2)].value("levelUpCost", 0));
                }
            }
            const double addOn = a.value("AddOnCost", 0.0);
            if (working && !kNoAddOnCost.count(c.name)) {
                EXPECT_GE(addOn, 0.05);
                EXPECT_LE(addOn, 0.3);
            }
            for (const auto& [key, range] : kFractions)
                if (a.contains(key)) {
                    EXPECT_GE(a[key].get<double>(), range.low) << key;
                    EXPECT_LE(a[key].get<double>(), range.high) << key;
                }
            for (const Derived& d : kDerived)
                if (a.contains(d.field)) {
                    EXPECT_NEAR(a[d.field].get<double>(), d.from(a), 1e-5) << d.field;
                }
            for (const auto& [key, value] : a.items())
                if (value.is_array()) {
                    // Partner bonuses are read at the partner's level - 1, whatever level it reached.
                    EXPECT_GE(value.size(), static_cast<size_t>(kRaisedTop)) << key;
                }
            if (l == 1) continue;

            const engine::Json& below = ladder[static_cast<size_t>(l - 2)];
            for (const char* key : c.mainValues)
                EXPECT_GT(a.value(key, 0.0), below.value(key, 0.0)) << key << " rises";
            for (const auto& [key, value] : a.items()) {
                if (key == "level" || key == "levelUpCost") continue;
                if (value.is_number()) {
                    // A value a level leaves out is 0.
                    if (kLowerIsBetter.count(key)) {
                        EXPECT_LE(value.get<double>(), below.value(key, 0.0)) << key;
                    } else {
                        EXPECT_GE(value.get<double>(), below.value(key, 0.0)) << key;
                    }
                } else if (value.is_array()) {
                    ASSERT_TRUE(below.contains(key)) << key << " appears only from level " << l;
                    ASSERT_EQ(value.size(), below[key].size()) << key;
                    for (size_t i = 0; i < value.size(); ++i)
                        EXPECT_GE(value[i].get<double>(), below[key][i].get<double>()) << key << "[" << i << "]";
                }
            }
        }
    }
}

TEST_F(ModuleLevels, EveryLevelDescribesItselfBesideEveryOther) {
    ASSERT_NE(db(), nullptr);
    const ModuleSet all(db()->MyModules.begin(), db()->MyModules.end());
    for (ModulePrototype* m : all) {
        const std::string alone = MyAssetStaticManager::GetModuleCompoundString(m, {m}, 0);
        if (m->SpriteName() == "EmptyModule") {
            EXPECT_EQ(alone, "");
        } else {
            EXPECT_EQ(alone.rfind(m->SpriteName(), 0), 0u) << m->name << ": " << alone;
        }
        // Beside every other asset: each partner bonus is read at every partner level, and a
        // mirror copies each asset in turn.
        for (ModulePrototype* other : all)
            (void)MyAssetStaticManager::GetModuleCompoundString(m, {other, m}, 1);
        ExpectQuietLog(m->name);
    }
}

TEST_F(ModuleLevels, FullSetsOfTheTopLevelsComputeQuietly) {
    std::vector<std::string> top;
    for (const ClassLevels& c : kClasses)
        if (c.levels > 1 && std::string(c.name) != "LevelUp") top.push_back(AssetName(c.name, kWorkshopTop));
    std::vector<std::vector<std::string>> sets;
    // Every working class at its workshop top, five at a time.
    for (size_t i = 0; i < top.size(); i += 5) {
        std::vector<std::string> five;
        for (size_t k = 0; k < 5; ++k) five.push_back(top[(i + k) % top.size()]);
        sets.push_back(five);
    }
    // The deepest slows: a slow module with four partners that deepen it.
    sets.push_back({"SlowOnHit_5", "AOESlowOnKill_5", "AOESlowOnKill_5", "AOESlowOnKill_5", "AOESlowOnKill_5"});
    sets.push_back({"AOESlowOnKill_5", "SlowOnHit_5", "SlowOnHit_5", "SlowOnHit_5", "SlowOnHit_5"});
    // Raised to the top by a LevelUp; the mirrors count as further partners.
    sets.push_back({"LevelUp_5", "AOESlowOnKill_2", "SlowOnHit_2", "Mirror_1", "Mirror_1"});
    sets.push_back({"LevelUp_5", "SlowOnHit_2", "AOESlowOnKill_2", "Mirror_2", "Mirror_2"});
    // A LevelUp that lifts level-5 modules to the highest raised level exactly.
    sets.push_back({"LevelUp_2", "DamageUp_5", "CriticalStrike_5", "ChainAttack_5", "Mirror_5"});
    for (const std::vector<std::string>& slots : sets) {
        std::string label;
        for (const std::string& s : slots) label += s + " ";
        SCOPED_TRACE(label);
        Prototype* p = Design(slots);
        const TowerStats stats = p->GetLevel(10);
        EXPECT_EQ(stats.modules.size(), 5u);
        EXPECT_GT(stats.Damage, 0);
        EXPECT_GT(stats.Cost, 0);
        ExpectQuietLog(label);
    }
}

TEST_F(ModuleLevels, RaisingPastTheTopHoldsTheHighestLevelWithAWarning) {
    // Three levels onto level 5 would be level 8: the set holds level 7 instead, with a warning.
    Prototype* p = Design({"LevelUp_3", "DamageUp_5", "Mirror_5", "DamageUp_4"});
    const TowerStats stats = p->GetLevel(10);
    EXPECT_EQ(stats.modules, (ModuleSet{DataAssetDatabase::FindModuleS("LevelUp", 3),
                                         DataAssetDatabase::FindModuleS("DamageUp", 7),
                                         DataAssetDatabase::FindModuleS("Mirror", 7),
                                         DataAssetDatabase::FindModuleS("DamageUp", 7)}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no DamageUp of level 8 in the data-asset registry; using level 7"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no Mirror of level 8 in the data-asset registry; using level 7"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2) << "DamageUp_4 reaches level 7 exactly";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
