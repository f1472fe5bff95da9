#pragma once
// The activator zone: units sent by the waves become attackable once they enter
// it, and a unit that leaves it on its way to the exit becomes untouchable.
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"

namespace game {

class UnitBase;

class SpawnerUnitActivator : public engine::Component {
public:
    void Activate(engine::Collider* other, bool isExit);
    void AddShield(UnitBase* unit);

    void OnTriggerEnter(engine::Collider& other) override { Activate(&other, false); }
    void OnTriggerExit(engine::Collider& other) override { Activate(&other, true); }

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
