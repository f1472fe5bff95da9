#pragma once
// What a tower view hears from its tower beyond the events of every battle
// object: the sale, energy payments, selection and level changes, and the
// tower's element. The tower entity implements it.
#include "core/GameEnums.h"
#include "engine/util/Delegate.h"

namespace game {

class ITowerEvents {
public:
    using FloatHandler = engine::Delegate<void(float value)>;
    using BoolHandler = engine::Delegate<void(bool show)>;
    using LevelHandler = engine::Delegate<void()>;

    virtual ~ITowerEvents() = default;

    virtual ElementType MyElement() const = 0;
    // sellAction(seconds until the tower is destroyed).
    virtual void AddSellAction(FloatHandler h) = 0;
    virtual void RemoveSellAction(const FloatHandler& h) = 0;
    // AddEnergy(whole units paid into the battle's bank).
    virtual void AddAddEnergy(FloatHandler h) = 0;
    virtual void RemoveAddEnergy(const FloatHandler& h) = 0;
    virtual void AddSelectTowerAction(BoolHandler h) = 0;
    virtual void RemoveSelectTowerAction(const BoolHandler& h) = 0;
    // Every level change, level 1 included, after the new stats are set.
    virtual void AddOnLevelUpEvent(LevelHandler h) = 0;
    virtual void RemoveOnLevelUpEvent(const LevelHandler& h) = 0;
};

} // namespace game
