#pragma once
// The burning pool an area-burn module leaves on the ground. For as long as it
// lasts it reports every enemy unit inside its zone to the module's per-unit
// action: once when the unit enters and once in every physics step while the
// unit stays inside. The zone is a SimpleWatcher beside it.
#include <functional>

#include "battle/IBaseControl.h"
#include "battle/SimpleWatcher.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/CapsuleCollider.h"

namespace game {

class ITarget;

// The per-unit action of a burning pool.
using TargetAction = std::function<void(ITarget* target)>;

class AOEBurnVisual : public engine::Component {
public:
    // Taken from the own object when the editor leaves it empty.
    engine::Ref<SimpleWatcher> mWatcher;
    engine::RoutineHandle deactivateCor;
    engine::Ref<engine::CapsuleCollider> mCollider;
    bool isActive = false; // nothing reads or writes it
    // The per-unit action of the current showing; none while the pool is idle.
    TargetAction CastBuff;

    // Starts a showing of `actualDuration` seconds of game time.
    void Activate(float actualDuration, TargetAction onDPS);

    void Awake() override;
    void FixedUpdate() override;

    template <class V> void Fields(V& v) {
        v("mWatcher", mWatcher);
        v("mCollider", mCollider);
    }

private:
    void FindParts();
    void OnUnitPassed(IBaseControl* unit, bool entered);
    engine::Routine DeactivateAfter(float seconds);
};

} // namespace game
