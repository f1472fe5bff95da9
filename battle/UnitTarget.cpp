#include "battle/UnitTarget.h"

#include <cmath>
#include <limits>

#include "battle/ModuleAttacker.h"
#include "core/DataAssetDatabase.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

void UnitTarget::SetShield(float value) {
    const float old = _shield;
    _shield = value;
    if (old > 0 && value <= 0) OnShieldDestroyed.Raise();
}

void UnitTarget::TakeDamage(float damage, DamageType type, ElementType atkElement, ModuleAttacker* lastAttacker) {
    if (lastAttacker) LastAttacker = lastAttacker;
    if (type != DamageType::TIME && type != DamageType::FIX_DAMAGE) {
        if (_shield > 0) {
            float turned = damage;
            if (MyElement) turned = MyElement->CalculateIncomingDamage(damage, atkElement);
            else engine::Log::Error("unit '", gameObject()->name, "' has a shield but no MyElement; the hit is not turned");
            // Written past the setter: the crossing is announced here, once.
            const float old = _shield;
            _shield -= turned;
            if (old > 0 && _shield <= 0) OnShieldDestroyed.Raise();
            OnShieldDamage.Raise();
            return;
        }
        if (Element* neutral = DataAssetDatabase::GetElementS(ElementType::None))
            damage = neutral->CalculateIncomingDamage(damage, atkElement);
        else
            engine::Log::Error("no neutral element in the data-asset registry; the hit on '", gameObject()->name,
                               "' is not turned");
    }
    BasicTarget::TakeDamage(damage, type);
}

float UnitTarget::RemainingDistance() {
    if (!agentLookedUp_) {
        agent = GetComponent<engine::NavMeshAgent>();
        agentLookedUp_ = true;
    }
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled()) return std::numeric_limits<float>::max();
    // Every tower with the unit in range asks on every pick, many times a frame when many units
    // turn attackable at once: the answer is kept until the crowd or this unit's clock moves on.
    const uint64_t stamp = a->routeStamp(distancePrepares_);
    if (stamp != 0 && stamp == distanceStamp_) return distanceKept_;
    distanceKept_ = MeasureRemaining(*a);
    distanceStamp_ = stamp;
    return distanceKept_;
}

float UnitTarget::MeasureRemaining(engine::NavMeshAgent& a) {
    distancePrepares_ = false;
    // One crowd look-up for the three answers.
    const engine::NavMeshRouteState route = a.routeState();
    if (!route.onNavMesh) return std::numeric_limits<float>::max();
    distancePrepares_ = !route.pending; // the crowd's length is measured on the prepared mesh
    if (!route.pending && std::isfinite(route.remaining)) return route.remaining;
    if (distanceValidityTime >= 0) return tmpDistance;
    distancePrepares_ = true; // and so is the path
    corners = a.path().corners();
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += engine::Vector3::Distance(corners[i - 1], corners[i]);
    tmpDistance = sum;
    distanceValidityTime = 2 * engine::Time::fixedDeltaTime();
    return sum;
}

void UnitTarget::FixedUpdate() {
    distanceValidityTime -= engine::Time::fixedDeltaTime();
    distanceStamp_ = 0; // the pending route's kept length may have run out
}

} // namespace game
