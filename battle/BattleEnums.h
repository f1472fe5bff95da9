#pragma once
// Enumerations of the battle objects and their parts, with the names content uses.
#include "engine/util/EnumNames.h"

namespace game {

// Kind of battle object; a target of kind UNIT or NONE passes only the gun filter TargetType::ALL.
enum class ObjectType { NONE = 0, BARRACK = 1, CASTLE = 2, TOWER = 3, UNIT = 4, INFANTRY = 5, PANZER = 6 };
// Stored and readable; no rule depends on it.
enum class Race { NONE = 0, CATS = 1, OWLS = 2, PANDAS = 3 };
enum class GameResultEnum { DEFEAT = 0, DRAW = 1, VICTORY = 2 };
// Kind of a hit: decides evasion, armour, and on units shield and element.
enum class DamageType {
    NORMAL = 0, FIX_DAMAGE = 1, LIGHTNING = 2, GAUSS = 3, ROCKET = 4, LASER = 5, GATLING = 6, MORTAR = 7, TIME = 8,
    DesolatorDamage = 9,
};
// Size class of a target; set from a stat record, read by nothing.
enum class SizeOfTarget { SMALL = 0, MEDIUM = 1, BIG = 2 };
// Which heights a gun reaches.
enum class AttackType { GROUND = 0, AIR = 1, ALL = 2 };
// Which kinds of target a gun accepts; any value above PANZER counts as ALL.
enum class TargetType { ALL = 0, UNITS = 1, BUILDINGS = 2, INFANTRY = 3, PANZER = 4 };
// States of the AI; None from a handler means "stay". StateAfterAttack and HomeParentState have no state object.
enum class AIStatesEnum {
    PathMoveState = 0, HomeTargetState = 1, AttackState = 2, TurnedOffState = 3, None = 4, StateAfterAttack = 5,
    HomeParentState = 6,
};
// Objects released per spawn of a unit spawner.
enum class UnitSpawnStyle { DEFAULT = 0, PAIR = 1, FIVE = 2 };

} // namespace game

template <> struct engine::EnumNames<game::ObjectType> {
    using E = game::ObjectType;
    static constexpr engine::EnumName<E> values[] = {{E::NONE, "NONE"},         {E::BARRACK, "BARRACK"},
                                                     {E::CASTLE, "CASTLE"},     {E::TOWER, "TOWER"},
                                                     {E::UNIT, "UNIT"},         {E::INFANTRY, "INFANTRY"},
                                                     {E::PANZER, "PANZER"}};
};
template <> struct engine::EnumNames<game::Race> {
    using E = game::Race;
    static constexpr engine::EnumName<E> values[] = {
        {E::NONE, "NONE"}, {E::CATS, "CATS"}, {E::OWLS, "OWLS"}, {E::PANDAS, "PANDAS"}};
};
template <> struct engine::EnumNames<game::GameResultEnum> {
    using E = game::GameResultEnum;
    static constexpr engine::EnumName<E> values[] = {{E::DEFEAT, "DEFEAT"}, {E::DRAW, "DRAW"}, {E::VICTORY, "VICTORY"}};
};
template <> struct engine::EnumNames<game::DamageType> {
    using E = game::DamageType;
    static constexpr engine::EnumName<E> values[] = {
        {E::NORMAL, "NORMAL"},   {E::FIX_DAMAGE, "FIX_DAMAGE"}, {E::LIGHTNING, "LIGHTNING"},
        {E::GAUSS, "GAUSS"},     {E::ROCKET, "ROCKET"},         {E::LASER, "LASER"},
        {E::GATLING, "GATLING"}, {E::MORTAR, "MORTAR"},         {E::TIME, "TIME"},
        {E::DesolatorDamage, "DesolatorDamage"}};
};
template <> struct engine::EnumNames<game::SizeOfTarget> {
    using E = game::SizeOfTarget;
    static constexpr engine::EnumName<E> values[] = {{E::SMALL, "SMALL"}, {E::MEDIUM, "MEDIUM"}, {E::BIG, "BIG"}};
};
template <> struct engine::EnumNames<game::AttackType> {
    using E = game::AttackType;
    static constexpr engine::EnumName<E> values[] = {{E::GROUND, "GROUND"}, {E::AIR, "AIR"}, {E::ALL, "ALL"}};
};
template <> struct engine::EnumNames<game::TargetType> {
    using E = game::TargetType;
    static constexpr engine::EnumName<E> values[] = {{E::ALL, "ALL"},
                                                     {E::UNITS, "UNITS"},
                                                     {E::BUILDINGS, "BUILDINGS"},
                                                     {E::INFANTRY, "INFANTRY"},
                                                     {E::PANZER, "PANZER"}};
};
template <> struct engine::EnumNames<game::AIStatesEnum> {
    using E = game::AIStatesEnum;
    static constexpr engine::EnumName<E> values[] = {{E::PathMoveState, "PathMoveState"},
                                                     {E::HomeTargetState, "HomeTargetState"},
                                                     {E::AttackState, "AttackState"},
                                                     {E::TurnedOffState, "TurnedOffState"},
                                                     {E::None, "None"},
                                                     {E::StateAfterAttack, "StateAfterAttack"},
                                                     {E::HomeParentState, "HomeParentState"}};
};
template <> struct engine::EnumNames<game::UnitSpawnStyle> {
    using E = game::UnitSpawnStyle;
    static constexpr engine::EnumName<E> values[] = {{E::DEFAULT, "DEFAULT"}, {E::PAIR, "PAIR"}, {E::FIVE, "FIVE"}};
};
