/*
 * Checks SkillStaticData, which keeps the chosen skill and the skill levels in the settings and
 * turns a level into a duration, factor or cost. Durations are read from the data-asset registry
 * that the fixture fills, while costs and factors need the scene registry, so tests of those call
 * MakeRegistry first. Whether a skill is blocked depends on the missions completed in
 * MissionManager.
 */
#include <gtest/gtest.h>

#include "StoreKit.h"
#include "core/MyAssetStaticManager.h"
#include "core/SkillStaticData.h"
#include "menus/MissionManager.h"

using namespace game;

namespace {

class SkillProgress : public store_kit::StoreKit {
protected:
    SkillProgress() {
        stun.type = SkillType::Stun;
        stun.missionToOpen = 3;
        // Gives durations 4, 5, 6, factors 1.5, 2.5, 3.5 and costs 100, 200, 300 for indices 0 to
        // 2. Energy keeps no entries, for the empty case.
        for (int i = 0; i < 3; ++i)
            stun.DataItems.push_back(SkillItem{"lvl" + std::to_string(i), 4.0f + static_cast<float>(i),
                                               1.5f + static_cast<float>(i), 100 * (i + 1)});
        energy.type = SkillType::Energy;
        db->MySkills = {&stun, &energy};
    }

    MyAssetStaticManager* MakeRegistry() {
        auto* r = Make("Registry")->AddComponent<MyAssetStaticManager>();
        r->skills = {&stun, &energy};
        return r;
    }

    SkillData stun, energy;
};

TEST_F(SkillProgress, AFreshStoreAndItsKeys) {
    EXPECT_EQ(SkillStaticData::GetActivSkill(), SkillType::DubleDame);
    for (SkillType t : {SkillType::DubleDame, SkillType::Stun, SkillType::Energy})
        EXPECT_EQ(SkillStaticData::GetLevel(t), 0);
    SkillStaticData::SetActivSkill(SkillType::Energy);
    SkillStaticData::LevelUp(SkillType::Stun);
    // Both writes are flushed at once.
    const engine::SettingsMap durable = Durable();
    // The active skill is stored as its number, while the level key carries the skill's name.
    // Changing either form would lose saved progress.
    EXPECT_EQ(std::get<int>(durable.at("activ_skill")), 2);
    EXPECT_EQ(std::get<int>(durable.at("Level_const_Stun")), 1);
    EXPECT_EQ(SkillStaticData::GetActivSkill(), SkillType::Energy);
}

TEST_F(SkillProgress, ValuesByLevelHoldAtTheLastEntry) {
    MakeRegistry();
    Store().SetInt(SkillStaticData::LevelKey(SkillType::Stun), 2);
    EXPECT_FLOAT_EQ(SkillStaticData::Duration(SkillType::Stun), 6);
    // Level 2 is already the last index, so the next value would be index 3 and is held at 6.
    EXPECT_FLOAT_EQ(SkillStaticData::NextDuration(SkillType::Stun), 6);
    // The maximum equals the number of entries, 3, which is one past the last index. Level 2 can
    // therefore still be raised.
    EXPECT_FALSE(SkillStaticData::LevelIsMax(SkillType::Stun));
    EXPECT_EQ(SkillStaticData::GetCost(SkillType::Stun), 300);
    SkillStaticData::LevelUp(SkillType::Stun);
    EXPECT_EQ(SkillStaticData::GetLevel(SkillType::Stun), 3);
    EXPECT_TRUE(SkillStaticData::LevelIsMax(SkillType::Stun));
    // Level 3 has no entry of its own and reads index 2, so current and next factor are both 3.5.
    EXPECT_FLOAT_EQ(SkillStaticData::Factor(SkillType::Stun), 3.5f);
    EXPECT_FLOAT_EQ(SkillStaticData::NextFactor(SkillType::Stun), 3.5f);

    // Written straight to the settings to go back to level 0, where the next factor is index 1,
    // 2.5.
    Store().SetInt(SkillStaticData::LevelKey(SkillType::Stun), 0);
    EXPECT_EQ(SkillStaticData::GetCost(SkillType::Stun), 100);
    EXPECT_FLOAT_EQ(SkillStaticData::NextFactor(SkillType::Stun), 2.5f);
    // A skill without entries gives 0 throughout.
    EXPECT_FLOAT_EQ(SkillStaticData::Duration(SkillType::Energy), 0);
    EXPECT_FLOAT_EQ(SkillStaticData::Factor(SkillType::Energy), 0);
    EXPECT_EQ(SkillStaticData::GetCost(SkillType::Energy), 0);
}

TEST_F(SkillProgress, WithoutTheSceneRegistryAndTheMissionBlock) {
    EXPECT_EQ(SkillStaticData::GetCost(SkillType::Stun), 0);
    // With no scene registry this is 1 and not 0, unlike the factor of a skill without entries.
    EXPECT_FLOAT_EQ(SkillStaticData::NextFactor(SkillType::Stun), 1);
    EXPECT_FLOAT_EQ(SkillStaticData::Duration(SkillType::Stun), 4) << "durations come from the data-asset registry";

    MakeRegistry();
    auto* missions = Make("Missions")->AddComponent<MissionManager>();
    MissionManager::Link = missions;
    for (int i = 1; i <= 3; ++i) {
        auto item = std::make_shared<MissionItem>();
        item->Level = i;
        // Missions 1 and 2 get two stars and mission 3 none, one short of missionToOpen = 3.
        item->Stars = i < 3 ? 2 : 0;
        missions->missionItems.push_back(item);
    }
    EXPECT_TRUE(SkillStaticData::IsBlock(SkillType::Stun)) << "two completed, three needed";
    // A star in hard mode completes a mission even when its normal stars are 0, which brings the
    // count to three.
    missions->missionItems[2]->StarsInHardMode = 1;
    EXPECT_FALSE(SkillStaticData::IsBlock(SkillType::Stun));
}

} // namespace
