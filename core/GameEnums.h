/*
 * Gives each design enum fixed numbers and a table that pairs every value with a text name. The
 * enums live in namespace game, while the tables specialise engine::EnumNames by enum type, so a
 * type alone is enough to reach its names. Number and text are separate: renaming an enumerator
 * leaves its text as it was, and a value added to an enum has no text until its table gets a row.
 */
#pragma once
// Enumerations of the game's design data, with the names content and stored records use.
#include "engine/util/EnumNames.h"

namespace game {

// None is zero, so a value-initialised ElementType reads as None.
enum class ElementType { None = 0, Air = 1, Fire = 2, Water = 3, Earth = 4 };
// The endless mode is INFINITY_MODE in code (INFINITY is a macro of <cmath>); content and
// stored records name it "INFINITY".
enum class MissionType { NORMAL = 0, HARD = 1, CHALIENGE = 2, INFINITY_MODE = 3 };
enum class ModelEnum {
    Default = 0, BigBoss = 1, SmallBoss = 2, FastBoss = 3, Fast = 4, VeryFast = 5, SemiBoss = 6, LaserResist = 7,
    RocketDisabler = 8, Hydra = 9, HugeHydra = 10, BigHydra = 11, Minion = 12, TowerOnKillDisabler = 13, Paladin = 14,
};
enum class CHARACTER_POSITION { LEFT = 0, RIGHT = 1 };
// No value stands for "no skill": a zeroed SkillType already reads as DubleDame.
enum class SkillType { DubleDame = 0, Stun = 1, Energy = 2 };
// Armour kind of a battle object; only LASER_RESIST changes a damage rule.
enum class ArmorType { NONE = 0, NORMAL = 1, LASER_RESIST = 2 };

} // namespace game

// Sits outside namespace game because C++ lets a specialisation be declared only in a namespace
// that encloses its template.
template <> struct engine::EnumNames<game::ElementType> {
    using E = game::ElementType;
    static constexpr engine::EnumName<E> values[] = {
        {E::None, "None"}, {E::Air, "Air"}, {E::Fire, "Fire"}, {E::Water, "Water"}, {E::Earth, "Earth"}};
};
// CHALIENGE is spelled alike in code and text; changing the text would stop it matching records
// that carry the present name.
template <> struct engine::EnumNames<game::MissionType> {
    using E = game::MissionType;
    static constexpr engine::EnumName<E> values[] = {
        {E::NORMAL, "NORMAL"}, {E::HARD, "HARD"}, {E::CHALIENGE, "CHALIENGE"}, {E::INFINITY_MODE, "INFINITY"}};
};
template <> struct engine::EnumNames<game::ModelEnum> {
    using E = game::ModelEnum;
    static constexpr engine::EnumName<E> values[] = {
        {E::Default, "Default"}, {E::BigBoss, "BigBoss"}, {E::SmallBoss, "SmallBoss"}, {E::FastBoss, "FastBoss"},
        {E::Fast, "Fast"}, {E::VeryFast, "VeryFast"}, {E::SemiBoss, "SemiBoss"}, {E::LaserResist, "LaserResist"},
        {E::RocketDisabler, "RocketDisabler"}, {E::Hydra, "Hydra"}, {E::HugeHydra, "HugeHydra"},
        {E::BigHydra, "BigHydra"}, {E::Minion, "Minion"}, {E::TowerOnKillDisabler, "TowerOnKillDisabler"},
        {E::Paladin, "Paladin"}};
};
template <> struct engine::EnumNames<game::CHARACTER_POSITION> {
    using E = game::CHARACTER_POSITION;
    static constexpr engine::EnumName<E> values[] = {{E::LEFT, "LEFT"}, {E::RIGHT, "RIGHT"}};
};
template <> struct engine::EnumNames<game::SkillType> {
    using E = game::SkillType;
    static constexpr engine::EnumName<E> values[] = {{E::DubleDame, "DubleDame"}, {E::Stun, "Stun"}, {E::Energy, "Energy"}};
};
template <> struct engine::EnumNames<game::ArmorType> {
    using E = game::ArmorType;
    static constexpr engine::EnumName<E> values[] = {{E::NONE, "NONE"}, {E::NORMAL, "NORMAL"}, {E::LASER_RESIST, "LASER_RESIST"}};
};
