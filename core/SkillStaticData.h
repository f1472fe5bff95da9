#pragma once
// The player's battle-skill progress: the chosen skill and each skill's level,
// in the stored settings, with the values of a skill at its current and next
// level. Class operations only.
#include <string>

#include "core/GameEnums.h"

namespace game {

class SkillData;

class SkillStaticData {
public:
    static constexpr const char* ActivSkill = "activ_skill";
    static constexpr const char* Duration_const = "Duration_const_";
    static constexpr const char* Level_const = "Level_const_";
    static constexpr float minDuration = 7;
    static constexpr float minFactor = 1;

    // "Level_const_" and the skill's name ("Level_const_Stun").
    static std::string LevelKey(SkillType type);

    static SkillType GetActivSkill();
    static void SetActivSkill(SkillType type);
    static int GetLevel(SkillType type);
    static void LevelUp(SkillType type);
    static bool LevelIsMax(SkillType type);
    static bool IsBlock(SkillType type);
    static float Duration(SkillType type);
    static float NextDuration(SkillType type);
    static float Factor(SkillType type);
    static int GetCost(SkillType type);
    static float NextFactor(SkillType type);
    static std::string GetSpriteName(SkillType) { return ""; }
};

} // namespace game
