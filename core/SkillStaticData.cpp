/*
 * Keeps the chosen skill and a level per skill in the settings, and turns a level into values by
 * indexing the skill's entries. Durations, Factor and the level limit read the asset database;
 * cost, lock and NextFactor read the scene's registry and so depend on one being alive. The level
 * is read from the store on each call, so a change by LevelUp shows at once.
 */
#include "core/SkillStaticData.h"

#include "core/DataAssetDatabase.h"
#include "core/MyAssetStaticManager.h"
#include "core/SkillData.h"
#include "engine/storage/Settings.h"
#include "menus/MissionManager.h"

namespace game {

namespace {

engine::Settings& Store() { return engine::Settings::Current(); }

// The entry of `skill` for `level`, the last entry past the end; none without entries.
const SkillItem* ItemAt(const SkillData* skill, int level) {
    if (!skill || skill->DataItems.empty()) return nullptr;
    const int n = static_cast<int>(skill->DataItems.size());
    // With 5 entries, level 2 gives entry 2, level 5 or more gives entry 4, and a negative level
    // gives entry 0. This is what lets the Next methods ask for level + 1 at the top level.
    const int index = level < n ? level : n - 1;
    return &skill->DataItems[static_cast<size_t>(index < 0 ? 0 : index)];
}

// The registry answers an unknown type with its first skill, so the result may be of another type.
SkillData* SceneSkill(SkillType type) {
    MyAssetStaticManager* registry = MyAssetStaticManager::Link.get();
    return registry ? registry->GetSkill(type) : nullptr;
}

} // namespace

// The key contains the enumerator's name, so renaming one would leave its saved level behind.
std::string SkillStaticData::LevelKey(SkillType type) { return Level_const + std::string(engine::ToName(type)); }

// With nothing stored the choice is the skill whose value is 0.
SkillType SkillStaticData::GetActivSkill() { return static_cast<SkillType>(Store().GetInt(ActivSkill, 0)); }

void SkillStaticData::SetActivSkill(SkillType type) {
    Store().SetInt(ActivSkill, static_cast<int>(type));
    Store().Save();
}

int SkillStaticData::GetLevel(SkillType type) { return Store().GetInt(LevelKey(type), 0); }

// Adds one without asking LevelIsMax; a caller that wants the limit must test it first.
void SkillStaticData::LevelUp(SkillType type) {
    Store().SetInt(LevelKey(type), GetLevel(type) + 1);
    Store().Save();
}

// Levels start at 0, so with 5 entries the maximum is reached at 5, one past the last index. A
// skill that is not found counts as at its maximum.
bool SkillStaticData::LevelIsMax(SkillType type) {
    const SkillData* skill = DataAssetDatabase::GetSkillByTypeS(type);
    const int count = skill ? static_cast<int>(skill->DataItems.size()) : 0;
    return GetLevel(type) >= count;
}

// Locked while fewer missions are completed than the skill asks for: with missionToOpen 4, 3 is
// locked and 4 is open. Without a skill it reports unlocked.
bool SkillStaticData::IsBlock(SkillType type) {
    const SkillData* skill = SceneSkill(type);
    const int completed =
        MissionManager::Link ? MissionManager::Link->GetCountMissionComplite() : MissionManager::CompletedMissionsCount();
    return skill && completed < skill->missionToOpen;
}

float SkillStaticData::Duration(SkillType type) {
    const SkillItem* item = ItemAt(DataAssetDatabase::GetSkillByTypeS(type), GetLevel(type));
    return item ? item->Duration : 0.0f;
}

float SkillStaticData::NextDuration(SkillType type) {
    const SkillItem* item = ItemAt(DataAssetDatabase::GetSkillByTypeS(type), GetLevel(type) + 1);
    return item ? item->Duration : 0.0f;
}

float SkillStaticData::Factor(SkillType type) {
    const SkillItem* item = ItemAt(DataAssetDatabase::GetSkillByTypeS(type), GetLevel(type));
    return item ? item->Factor : 0.0f;
}

int SkillStaticData::GetCost(SkillType type) {
    if (!MyAssetStaticManager::Link) return 0;
    const SkillItem* item = ItemAt(SceneSkill(type), GetLevel(type));
    return item ? item->Cost : 0;
}

float SkillStaticData::NextFactor(SkillType type) {
    // No registry gives minFactor, but a registry without a usable entry gives 0.
    if (!MyAssetStaticManager::Link) return minFactor;
    const SkillItem* item = ItemAt(SceneSkill(type), GetLevel(type) + 1);
    return item ? item->Factor : 0.0f;
}

} // namespace game
