/*
 * Checks how a tower prototype turns its basis, element, upgrades and module slots into the stats
 * and cost of each level, and how it survives being stored and read back. The first fixture builds
 * a prototype from round numbers, and the record tests reuse it: Data() gives a record and
 * SetData() loads one, directly or after a trip through XML. Gaps in tables and unreadable slot
 * texts are expected to be logged and bridged, while a stored record the registry cannot serve
 * throws. The last test works on the sample content instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ModuleKit.h"
#include "core/Basis.h"
#include "core/Element.h"
#include "core/PrototypeData.h"
#include "core/Upgrade.h"
#include "engine/object/World.h"
#include "engine/storage/XmlRecord.h"
#include "modules/AOEDamageOnKill.h"
#include "modules/AOEUp.h"
#include "modules/CostDecrease.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/LevelUp.h"
#include "modules/Mirror.h"
#include "modules/ModuleCalculation.h"
#include "modules/ModuleFamilies.h"
#include "modules/Prototype.h"
#include "modules/RangeUp.h"

using namespace game;

namespace {

class PrototypeStats : public module_kit::ModuleKit {
protected:
    // Runs after the member initialisers below, so the module assets exist when the slots are
    // filled.
    PrototypeStats() {
        basis.name = "Tester";
        basis.Name = "Tester";
        basis.BaseDamage = 10;
        basis.BaseAttackSpeed = 50;
        basis.BaseRange = 6;
        basis.BaseAOE = 0;
        basis.BaseLevelUpCost = {100, 120, 140, 160, 180, 200, 220, 240, 260, 280}; // ten levels
        // Eleven factors stand against ten costs: level 0 is the build state, and level 10, which
        // has no further cost, still needs a factor of its own.
        for (int i = 0; i <= 10; ++i) {
            basis.BaseDmgInc.push_back(1 + 0.1f * static_cast<float>(i));
            basis.BaseASInc.push_back(1 + 0.05f * static_cast<float>(i));
            basis.BaseRangeInc.push_back(1 + 0.02f * static_cast<float>(i));
        }
        fire.name = "Fire";
        fire.EType = ElementType::Fire;
        // Multiplies the cost as the last step: 132 x 1.2 = 158.4, paid as 158.
        fire.CostBonus = 0.2f;
        fire.DamageBonus = 0.1f;
        damage.name = "Damage";
        damage.DamageBonus = 0.1f;
        speed.name = "AtkSpeed";
        speed.AtkSpeedBonus = 0.2f;

        proto = Make("prototype")->AddComponent<Prototype>();
        proto->PrototypeId = "prototype_0";
        proto->MyBasis = &basis;
        proto->MyElement = &fire;
        // These give start values of 10 x 1.1 = 11 damage and 50 x 1.2 = 60 attack speed.
        proto->MyUpgrades = {&damage, &speed};
        // The slots open in this order, one at each even level from 2 to 10. The LevelUp in the
        // third slot therefore raises the others from level 6 on, and the mirror stands right
        // after the RangeUp it copies.
        proto->MyModes = {du1, cd1, lu, ru1, mirror1};
    }

    Basis basis;
    Element fire;
    Upgrade damage, speed;
    // Classes used in the slots come as a pair of levels 1 and 2, because a LevelUp swaps a module
    // for the asset of its class one level higher. The sets are compared by pointer, so du2 must
    // be the very asset found.
    DamageUp* du1 = Module<DamageUp>(1, [](DamageUp& m) {
        m.DamageIncrease = 0.2f;
        m.AddOnCost = 0.1f;
    });
    DamageUp* du2 = Module<DamageUp>(2, [](DamageUp& m) {
        m.DamageIncrease = 0.3f;
        m.AddOnCost = 0.1f;
    });
    CostDecrease* cd1 = Module<CostDecrease>(1, [](CostDecrease& m) { m.CostDecreasePercentage = 0.25f; });
    CostDecrease* cd2 = Module<CostDecrease>(2, [](CostDecrease& m) { m.CostDecreasePercentage = 0.3f; });
    LevelUp* lu = Module<LevelUp>(1, [](LevelUp& m) {
        m.LevelUpVal = 1;
        m.AddOnCost = 0.1f;
    });
    RangeUp* ru1 = Module<RangeUp>(1, [](RangeUp& m) {
        m.RangeIncrease = 0.1f;
        m.AddOnCost = 0.2f;
    });
    RangeUp* ru2 = Module<RangeUp>(2, [](RangeUp& m) {
        m.RangeIncrease = 0.15f;
        m.AddOnCost = 0.2f;
    });
    Mirror* mirror1 = Module<Mirror>(1);
    Mirror* mirror2 = Module<Mirror>(2);
    Prototype* proto = nullptr;
};

TEST_F(PrototypeStats, EachLevelsStatsCostsAndActiveModules) {
    struct Case {
        int level;
        ModuleSet modules; // after the level raise
        int baseCost;
        int cost;         // base, add-ons of the next level's slots, reduction, element
        float damageGain; // from DamageUp
        float rangeGain;  // from RangeUp and the mirror copying it
    };
    // The add-ons are those of the modules the next level will have, while the reduction is the
    // current level's: level 3 gets none for the CostDecrease that opens at 4. At level 9 the
    // add-ons are 0.1 + 0.1 + 0.2, and 0.2 again for the mirror of RangeUp: 280 x 1.6 = 448,
    // reduced to 313.6 and cut to 313, then 375.6 cut to 375. At level 10 the mirror adds half of
    // 0.15 to the range gain, giving 0.225.
    const Case cases[] = {
        {0, {}, 100, 120, 0, 0},                      // build price: no add-on
        {1, {}, 120, 158, 0, 0},                      // (120 + 12) x 1.2: slot 0 switches on next
        {2, {du1}, 140, 184, 0.2f, 0},                // (140 + 14) x 1.2
        {3, {du1}, 160, 211, 0.2f, 0},                // (160 + 16) x 1.2
        {4, {du1, cd1}, 180, 177, 0.2f, 0},           // int(0.75 x 198) x 1.2
        {5, {du1, cd1}, 200, 216, 0.2f, 0},           // int(0.75 x 240) x 1.2
        {6, {du2, cd2, lu}, 220, 220, 0.3f, 0},       // raised one level; int(0.7 x 264) x 1.2
        {8, {du2, cd2, lu, ru2}, 260, 304, 0.3f, 0.15f},             // int(0.7 x 364) x 1.2
        {9, {du2, cd2, lu, ru2}, 280, 375, 0.3f, 0.15f},             // all five slots: int(0.7 x 448) x 1.2
        {10, {du2, cd2, lu, ru2, mirror2}, 0, 0, 0.3f, 0.225f},     // the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const TowerStats s = proto->GetLevel(c.level);
        EXPECT_EQ(s.modules, c.modules);
        EXPECT_EQ(s.BaseCost, c.baseCost);
        EXPECT_EQ(s.Cost, c.cost);
        const float l = static_cast<float>(c.level);
        // Basis, upgrade, level factor, module gain and element multiply one another: at level 2,
        // 10 x 1.1 x 1.2 x 1.2 x 1.1 = 17.424.
        EXPECT_NEAR(s.Damage, 10 * 1.1f * (1 + 0.1f * l) * (1 + c.damageGain) * 1.1f, 1e-4);
        EXPECT_NEAR(s.AtkSpeed, 50 * 1.2f * (1 + 0.05f * l), 1e-4);
        EXPECT_NEAR(s.Range, 6 * (1 + 0.02f * l) * (1 + c.rangeGain), 1e-5);
        EXPECT_EQ(s.AOE, 0);
        EXPECT_EQ(s.MyElementType, ElementType::Fire);
        EXPECT_EQ(s.CriticalChance, 0);
    }
    EXPECT_EQ(proto->GetLevel(0).Cost, proto->GetBaseCost());
    EXPECT_EQ(proto->GetBaseCost(), 120);
    EXPECT_NEAR(proto->StartDamage, 11, 1e-5) << "the start values hold the upgrades";
    EXPECT_NEAR(proto->StartAtkSpeed, 60, 1e-4);
    EXPECT_EQ(proto->StartAoe, 0);
}

TEST_F(PrototypeStats, EmptySlotsAreLeftOutWithoutShiftingTheOthers) {
    proto->MyModes = {nullptr, du1, nullptr, nullptr, nullptr};
    // Level 2 opens the first slot, which is empty. The DamageUp waits for level 4, the level of
    // its own slot.
    EXPECT_EQ(proto->GetLevel(2).modules, ModuleSet{});
    EXPECT_EQ(proto->GetLevel(4).modules, ModuleSet{du1});
    // Level 20 lies past the ten levels of the basis and opens no more than the slots there are.
    EXPECT_EQ(proto->GetLevel(20).modules, ModuleSet{du1});
    proto->MyModes = {du1, du1};
    // Two slots may hold the same asset; both entries stay in the set.
    EXPECT_EQ(proto->GetLevel(10).modules, (ModuleSet{du1, du1})) << "a short slot list ends the set";
}

TEST_F(PrototypeStats, ALevelWithoutAPerLevelFactorIsLoggedNotReadPastTheEnd) {
    // Leaves the factors 1, 1.1 and 1.2, so level 5 falls back on 1.2. The other 1.2 in the
    // expected damage is the DamageUp's gain of 0.2.
    basis.BaseDmgInc.resize(3);
    const TowerStats s = proto->GetLevel(5);
    EXPECT_NEAR(s.Damage, 11 * 1.2f * 1.2f * 1.1f, 1e-4) << "the last factor there is";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BaseDmgInc"), 1);
}

TEST_F(PrototypeStats, APartnerLevelPastABonusArrayCountsAsZeroAndTheErrorNamesTheAsset) {
    // A partner looks up du1 in its own array in turn. The zero entries add nothing but keep that
    // lookup from logging an error of its own, which would break the check for a single kind of
    // error.
    auto heatUp = [](DamageHeatUp& m) { m.DamageUpBonus = {0, 0}; };
    DamageHeatUp* dh1 = Module<DamageHeatUp>(1, heatUp);
    DamageHeatUp* dh2 = Module<DamageHeatUp>(2, heatUp);
    AOEUp* aoe1 = Module<AOEUp>(1, [](AOEUp& m) { m.RangeUpPercentBonus = m.RangeUpBonus = {0}; });
    // One entry serves a level-1 partner: 0.2 + 0.05 = 0.25. A level-2 partner lies past it, so
    // the gain stays at 0.2.
    du1->DamageHeatUpBonus = {0.05f};
    ru1->AOEUpBonus = {};
    struct Case {
        ModulePrototype* partner;
        float damageGain; // DamageUp's own 0.2 and its bonus for the partner
        float rangeGain;  // RangeUp's own 0.1 and its bonus for the partner
        std::string error;
    };
    const Case cases[] = {
        {dh1, 0.25f, 0.1f, ""},
        {dh2, 0.2f, 0.1f,
         "module 'DamageUp_1': DamageHeatUpBonus has no entry for DamageHeatUp of level 2 ('DamageHeatUp_2') "
         "(1 entries); counted as 0"},
        {aoe1, 0.2f, 0.1f,
         "module 'RangeUp_1': AOEUpBonus has no entry for AOEUp of level 1 ('AOEUp_1') (0 entries); counted as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner->name);
        // Without this the errors of the case before would be counted again.
        log.Clear();
        proto->MyModes = {du1, ru1, c.partner};
        // Level 6 opens exactly the three slots used here. Its level factors are 1.6 for damage
        // and 1.12 for range.
        const TowerStats s = proto->GetLevel(6);
        EXPECT_NEAR(s.Damage, 10 * 1.1f * 1.6f * (1 + c.damageGain) * 1.1f, 1e-4);
        EXPECT_NEAR(s.Range, 6 * 1.12f * (1 + c.rangeGain), 1e-5);
        if (c.error.empty()) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        } else {
            EXPECT_GE(log.Count(engine::LogLevel::Error, c.error), 1);
            // The same gap may be logged more than once, but no other error may appear.
            EXPECT_EQ(log.Count(engine::LogLevel::Error), log.Count(engine::LogLevel::Error, c.error));
        }
    }
}

TEST_F(PrototypeStats, AnAOEUpPastTheSplashTableAddsNoRadius) {
    AOEDamageOnKill* splash = Module<AOEDamageOnKill>(1, [](AOEDamageOnKill& m) { m.AOE = 2; });
    // One level past the end of the table: with nine entries this is level 10, the level named in
    // the message below.
    AOEUp* far = Module<AOEUp>(static_cast<int>(AOEOnKillModule::AOEUpBonus.size()) + 1);
    // Collects the gaps found while it is in scope, so it has to exist before the sum.
    MissingBonusLog gaps;
    EXPECT_NO_THROW((void)AOEOnKillModule::SumEffects({splash, far}));
    // Once in the splash's own text, once in the family's radius.
    ASSERT_EQ(gaps.entries().size(), 2u);
    for (const MissingBonus& gap : gaps.entries()) {
        EXPECT_EQ(gap.asset, nullptr) << "the table is the code's";
        EXPECT_EQ(gap.partner, far);
        EXPECT_EQ(gap.field, "AOEUpBonus");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "the code's AOEUpBonus has no entry for AOEUp of level 10 ('AOEUp_10') (9 entries); counted as 0"),
              2);
}

// --- the stored record ------------------------------------------------------------------------

class PrototypeRecord : public PrototypeStats {};

TEST_F(PrototypeRecord, DataReadThenWrittenGivesTheSamePrototype) {
    proto->MyModes = {du1, nullptr, ru1, nullptr, mirror1};
    proto->ApplyUpgrades();
    const PrototypeData& record = proto->Data();
    EXPECT_EQ(record.MyModes, (std::vector<std::optional<std::string>>{"DamageUp_1", "", "RangeUp_1", "", "Mirror_1"}));
    // The record refers to the fixture's asset itself, not to a copy of it.
    EXPECT_EQ(record.MyBasis.get(), &basis);
    EXPECT_EQ(record.PrototypeId, "prototype_0");

    Prototype* other = Make("other")->AddComponent<Prototype>();
    other->SetData(record);
    EXPECT_EQ(other->MyBasis, &basis);
    EXPECT_EQ(other->MyElement, &fire);
    EXPECT_EQ(other->MyUpgrades, (std::vector<Upgrade*>{&damage, &speed}));
    EXPECT_EQ(other->PrototypeId, "prototype_0");
    EXPECT_EQ(other->MyModes, proto->MyModes);
    EXPECT_FLOAT_EQ(other->StartDamage, proto->StartDamage);
    EXPECT_FLOAT_EQ(other->StartAtkSpeed, proto->StartAtkSpeed);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // An absent slot string leaves the slot empty; it is written back as "".
    PrototypeData fresh;
    fresh.MyModes[1] = "RangeUp_1";
    other->SetData(fresh);
    EXPECT_EQ(other->MyModes, (ModuleSet{nullptr, ru1, nullptr, nullptr, nullptr}));
    EXPECT_EQ(other->Data().MyModes, (std::vector<std::optional<std::string>>{"", "RangeUp_1", "", "", ""}));
}

TEST_F(PrototypeRecord, ASlotStringThatCannotBeReadIsKeptAndWrittenBackUnchanged) {
    // A copy, so that changing its slot texts leaves proto's own record alone.
    PrototypeData record = proto->Data();
    // After one good text come four ways to fail: no level, an unknown class, a level that is no
    // number, and a level no asset has. Each brings one warning.
    const std::vector<std::optional<std::string>> stored{"DamageUp_1", "DamageUp", "Nope_1", "DamageUp_x",
                                                         "DamageUp_9"};
    record.MyModes = stored;
    Prototype* loaded = Make("loaded")->AddComponent<Prototype>();
    loaded->SetData(record);
    EXPECT_EQ(loaded->MyModes, (ModuleSet{du1, nullptr, nullptr, nullptr, nullptr})) << "no substitute module";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "keeps the stored text"), 4);
    // A slot with a kept text counts as empty when a level is calculated.
    EXPECT_EQ(loaded->GetLevel(10).modules, ModuleSet{du1});
    EXPECT_EQ(loaded->Data().MyModes, stored);
    EXPECT_EQ(loaded->KeptSlotText(2), "Nope_1");

    // A module put into such a slot replaces the kept text; emptying it then stores "".
    loaded->SetModule(1, ru1);
    loaded->SetModule(2, nullptr);
    EXPECT_EQ(loaded->Data().MyModes,
              (std::vector<std::optional<std::string>>{"DamageUp_1", "RangeUp_1", "", "DamageUp_x", "DamageUp_9"}));
}

TEST_F(PrototypeRecord, XmlRoundTrip) {
    proto->MyModes = {du1, nullptr, ru1, nullptr, nullptr};
    // Sets the start damage to 10 x 1.1 = 11, the value looked for in the text below.
    proto->ApplyUpgrades();
    const std::string xml = engine::WriteXmlRecord(proto->Data());
    for (const char* piece :
         {"<PrototypeData xmlns:xsi=", "<MyBasis>\n    <name>Tester</name>\n    <hideFlags>None</hideFlags>\n    <Name>Tester</Name>",
          "<MyUpgrades>\n    <Upgrade>\n      <name>Damage</name>", "<EType>Fire</EType>",
          "<PrototypeId>prototype_0</PrototypeId>", "<string>DamageUp_1</string>\n    <string />\n    <string>RangeUp_1</string>",
          "<StartDamage>11</StartDamage>"})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;

    // Read back: free-standing copies carrying the stored values.
    PrototypeData read = engine::ReadXmlRecord<PrototypeData>(xml);
    ASSERT_TRUE(read.MyBasis);
    EXPECT_NE(read.MyBasis.get(), &basis);
    EXPECT_EQ(read.MyBasis->BaseLevelUpCost, basis.BaseLevelUpCost);
    EXPECT_EQ(read.MyBasis->BaseDmgInc, basis.BaseDmgInc);
    ASSERT_EQ(read.MyUpgrades.size(), 2u);
    EXPECT_EQ(read.MyUpgrades[1]->name, "AtkSpeed");
    EXPECT_FLOAT_EQ(read.MyUpgrades[1]->AtkSpeedBonus, 0.2f);
    EXPECT_EQ(read.MyElement->EType, ElementType::Fire);
    // The strings are optional, so this also checks that an empty slot comes back as an empty
    // string and not as an absent one.
    EXPECT_EQ(read.MyModes, proto->Data().MyModes);

    // A prototype given the read record keeps its copies alive and writes the same text.
    Prototype* other = Make("other")->AddComponent<Prototype>();
    other->SetData(read);
    // Drops the test's own hold on the copies. From here on only the prototype keeps them alive
    // for the calls below.
    read = PrototypeData();
    EXPECT_EQ(other->GetLevel(4).Cost, proto->GetLevel(4).Cost);
    EXPECT_EQ(engine::WriteXmlRecord(other->Data()), xml);

    // A fresh record has five absent slots and no id.
    const std::string empty = engine::WriteXmlRecord(PrototypeData());
    // An absent id is left out of the text, whereas absent slot strings are written as nil
    // elements and can be counted.
    EXPECT_EQ(empty.find("PrototypeId"), std::string::npos);
    size_t nils = 0;
    for (size_t at = empty.find("<string xsi:nil=\"true\" />"); at != std::string::npos;
         at = empty.find("<string xsi:nil=\"true\" />", at + 1))
        ++nils;
    EXPECT_EQ(nils, 5u);
}

TEST_F(PrototypeRecord, APrototypeGivenAnothersRecordSharesItsOwnedCopies) {
    Prototype* reader = Make("reader")->AddComponent<Prototype>();
    // The trip through XML gives the reader copies of its own. Loading proto's record directly
    // would only pass on the fixture's assets.
    reader->SetData(engine::ReadXmlRecord<PrototypeData>(engine::WriteXmlRecord(proto->Data())));
    const std::string xml = engine::WriteXmlRecord(reader->Data());
    ASSERT_TRUE(reader->Data().MyBasis.Owned()) << "a copy the reader made";

    // The way a lent tower is copied: the copies outlive the prototype they came from.
    Prototype* copy = Make("copy")->AddComponent<Prototype>();
    copy->SetData(reader->Data());
    // Destroyed at once rather than later, so the checks below run with the reader already gone.
    engine::DestroyImmediate(reader->gameObject());
    // The raw pointer the copy works with must be the object its record owns; otherwise it could
    // dangle now.
    EXPECT_EQ(copy->Data().MyElement.Owned().get(), copy->MyElement);
    EXPECT_EQ(engine::WriteXmlRecord(copy->Data()), xml);
}

TEST_F(PrototypeRecord, AStoredRecordTakesTheRegistrysAssets) {
    basis.name = "Laser"; // the stored values stay the fixture's; the registry's Laser stands in
    proto->MyModes = {du1, nullptr, nullptr, nullptr, nullptr};
    const std::string xml = engine::WriteXmlRecord(proto->Data());
    for (bool oldPlayer : {false, true}) {
        SCOPED_TRACE(oldPlayer ? "an old player" : "a new player");
        Prototype* p = Make("stored")->AddComponent<Prototype>();
        // The second argument selects the overload for stored text, which finds the assets in the
        // registry by their stored names. Its flag picks the old player's upgrades, so Damage
        // becomes HighDamage and AtkSpeed becomes HighAtkSpeed.
        p->SetData(engine::ReadXmlRecord<PrototypeData>(xml), Prototype::StoredText{oldPlayer});
        EXPECT_EQ(p->MyBasis, db->GetBasisByName("Laser"));
        EXPECT_EQ(p->MyElement, db->GetElement(ElementType::Fire));
        const std::vector<Upgrade*> upgrades =
            oldPlayer ? std::vector<Upgrade*>{db->FindUpgradeByName("HighDamage"), db->FindUpgradeByName("HighAtkSpeed")}
                      : std::vector<Upgrade*>{db->FindUpgradeByName("Damage"), db->FindUpgradeByName("AtkSpeed")};
        // Guards the comparison below, where two null pointers would compare equal.
        ASSERT_NE(upgrades[0], nullptr);
        EXPECT_EQ(p->MyUpgrades, upgrades);
        EXPECT_EQ(p->MyModes, (ModuleSet{du1, nullptr, nullptr, nullptr, nullptr}));
        EXPECT_EQ(p->PrototypeId, "prototype_0");
        // Registry pointers only: nothing the reader made is kept.
        const PrototypeData& record = p->Data();
        EXPECT_FALSE(record.MyBasis.Owned() || record.MyElement.Owned() || record.MyUpgrades[0].Owned());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(PrototypeRecord, AStoredRecordTheRegistryCannotServeChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(PrototypeData&)> damage;
        const char* error;
    };
    // The second case takes Fire out of the registry itself and does not put it back, so it has to
    // stay last.
    const Case cases[] = {
        {"no element", [](PrototypeData& r) { r.MyElement = nullptr; }, "the record has no element"},
        {"an element the registry lacks",
         [this](PrototypeData&) { db->MyElements[static_cast<size_t>(ElementType::Fire)] = nullptr; },
         "the data-asset registry has no element Fire"},
    };
    const std::string xml = engine::WriteXmlRecord(proto->Data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prototype* p = Make("before")->AddComponent<Prototype>();
        // Loads a good state first, through the overload that keeps the record's own assets. The
        // checks after the failure compare against it.
        p->SetData(proto->Data());
        PrototypeData other = engine::ReadXmlRecord<PrototypeData>(xml);
        // The fields changed from here on all differ from the good state, so a record applied in
        // part would show in one of the checks.
        other.PrototypeId = "other";
        other.MyUpgrades.clear();
        other.MyModes = {"RangeUp_1", "", "", "", ""};
        other.StartDamage = 99;
        c.damage(other);
        try {
            // Must throw before it changes anything; the next line is reached only if it does not
            // throw.
            p->SetData(other, Prototype::StoredText{});
            ADD_FAILURE() << "applied";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        EXPECT_EQ(p->MyBasis, &basis);
        EXPECT_EQ(p->MyElement, &fire);
        EXPECT_EQ(p->MyUpgrades, (std::vector<Upgrade*>{&damage, &speed}));
        EXPECT_EQ(p->PrototypeId, "prototype_0");
        EXPECT_EQ(p->MyModes, proto->MyModes);
        EXPECT_FLOAT_EQ(p->StartDamage, proto->StartDamage);
    }
}

// --- the sample content -----------------------------------------------------------------------

class SampleModules : public testing_support::EngineFixture {};

TEST_F(SampleModules, TheRegistryHoldsEveryModuleByClassAndLevel) {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    ASSERT_NE(db, nullptr);
    // With an empty registry the loop below would check nothing and still pass.
    ASSERT_FALSE(db->MyModules.empty());
    for (const ModulePrototype* m : db->MyModules) {
        ASSERT_NE(m, nullptr);
        // Mirror texts and slot strings rely on "<class>_<level>" asset names.
        EXPECT_EQ(m->name, m->SpriteName() + "_" + std::to_string(m->level));
        // Getting the same pointer back also rules out two assets of one class and level.
        EXPECT_EQ(db->FindModule(m->SpriteName(), m->level), m);
    }
    // The cast gives null for an asset that is not found as well as for one of another class.
    const auto* du = dynamic_cast<const DamageUp*>(DataAssetDatabase::FindModuleS("DamageUp", 2));
    ASSERT_NE(du, nullptr);
    EXPECT_FLOAT_EQ(du->DamageIncrease, 0.25f);

    // A prototype of the sample basis: the last level has its own factors.
    Prototype* p = Make("sample")->AddComponent<Prototype>();
    // Only the id, the basis and one slot are given, so the element is expected to fall back to
    // None.
    PrototypeData record("prototype_1", ShareAsset(DataAssetDatabase::GetBasisByNameS("Laser")));
    record.MyModes[0] = "DamageUp_2";
    p->SetData(record);
    EXPECT_EQ(p->MyElement, DataAssetDatabase::GetElementS(ElementType::None));
    // The number of costs is also the last level, where nothing is left to pay.
    const int last = static_cast<int>(p->MyBasis->BaseLevelUpCost.size());
    EXPECT_EQ(p->GetLevel(last).Cost, 0);
    EXPECT_EQ(p->GetLevel(last).modules, ModuleSet{DataAssetDatabase::FindModuleS("DamageUp", 2)});
    // A factor table too short for the last level would have logged an error by now.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

} // namespace
