#pragma once
// The battle scene's effects manager: pooled markers, gauges and labels that the
// views and the battle objects ask for. Only the entry points the views use so
// far are here; the pools come with the effects themselves.
#include <functional>
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class TowerBase;
class StaticBase;
class Basis;
class ITarget;

class EffectsVisualManager : public engine::Component {
public:
    // The live manager of the battle scene; none outside a battle scene.
    static EffectsVisualManager* Link();

    // Shows the critical-hit text at a view's object. Empty until the pooled labels exist.
    virtual void ShowCrit(engine::GameObject* view);
    // The tower's energy gauge, made on first use, shows `startValue`. Empty until the gauges exist.
    virtual void SetEnergyOnHitEffect(TowerBase* t, float startValue);
    // Gives the tower's gauge back to the pool. Empty until the gauges exist.
    virtual void RemoveEnergyOnHit(TowerBase* t);

    // Charge gauges, short disable arcs and chain jumps. Empty until the effects exist.
    virtual void AddCharge(StaticBase*) {}
    virtual void SetChargeValue(StaticBase*, float) {}
    virtual void RemoveCharge(StaticBase*) {}
    virtual void ShowShortDisable(engine::Vector3, engine::Vector3) {}
    virtual void DrawAdditionalAttack(ElementType, const Basis*, std::function<void()>, ITarget*, float,
                                      const std::vector<ITarget*>&) {}
    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
