#pragma once
// The damageable part of an enemy unit: an element shield in front of the
// health, the soul and exit flags, the tower gun that hit it last, and the
// remaining length of its route.
#include <cstdint>
#include <vector>

#include "battle/BasicTarget.h"
#include "core/Element.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class ModuleAttacker;

class UnitTarget : public BasicTarget {
public:
    float MaxShield = 0;
    // Carries a soul (set through the unit entity).
    bool HasSoul = false;
    // Heading for the exit (set through the unit entity).
    bool IsMovingToExit = false;
    Element* MyElement = nullptr;
    // The tower gun that last hit this unit through the unit intake; reads as none once that gun is gone.
    engine::Ref<ModuleAttacker> LastAttacker;

    using BasicTarget::TakeDamage;
    // The unit intake: shield and element first, then the plain intake. The shield takes a hit
    // (and LastAttacker is updated) even while the unit is not attackable.
    void TakeDamage(float damage, DamageType type, ElementType atkElement, ModuleAttacker* lastAttacker);

    float Shield() const { return _shield; }
    // Raises OnShieldDestroyed when the shield goes from above 0 to 0 or below.
    void SetShield(float value);
    bool HasShield() const { return _shield > 0; }

    void AddOnShieldDestroyed(EvadedHandler h) { OnShieldDestroyed.Add(std::move(h)); }
    void RemoveOnShieldDestroyed(const EvadedHandler& h) { OnShieldDestroyed.Remove(h); }
    void AddOnShieldDamage(EvadedHandler h) { OnShieldDamage.Add(std::move(h)); }
    void RemoveOnShieldDamage(const EvadedHandler& h) { OnShieldDamage.Remove(h); }

    // The length of the rest of the unit's route; the largest finite float while the unit is off the mesh.
    float RemainingDistance();

    UnitTarget* AsUnitTarget() override { return this; }

    void FixedUpdate() override;

    template <class V> void Fields(V& v) {
        BasicTarget::Fields(v);
        v("_shield", _shield);
        v("MaxShield", MaxShield);
    }

private:
    float _shield = 0;
    engine::Event<> OnShieldDestroyed;
    engine::Event<> OnShieldDamage;
    engine::Ref<engine::NavMeshAgent> agent;
    bool agentLookedUp_ = false;
    float tmpDistance = 0;
    // Negative while no cached length is valid.
    float distanceValidityTime = -1;
    std::vector<engine::Vector3> corners;
    float MeasureRemaining(engine::NavMeshAgent& a);
    // The last answer of RemainingDistance, good while the agent's route stamp is distanceStamp_ (0: none).
    uint64_t distanceStamp_ = 0;
    float distanceKept_ = 0;
    bool distancePrepares_ = false; // measuring it prepared the mesh, so a kept answer does too
};

} // namespace game
