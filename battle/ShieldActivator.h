#pragma once
// The shield generator of an enemy kind: on a 3 s rhythm of the game clock it makes
// the units of its watcher's zone unattackable for two seconds (t mod 3 above 1),
// with a flash a quarter second before. A generator that is not attackable itself
// shields nobody, and the endless mark it puts on its own unit keeps every other
// shield off that unit.
#include "battle/SimpleWatcher.h"
#include "battle/UnitTarget.h"
#include "engine/object/Component.h"

namespace game {

class Buff;
class UnitBase;

class ShieldActivator : public engine::Component {
public:
    static constexpr float timeRestor = 1.0f;
    static constexpr float timeActivate = 2.0f;
    static constexpr float VisualEffectTime = 0.25f;

    // Watches the units' side.
    engine::Ref<SimpleWatcher> watcher;
    engine::Ref<UnitTarget> myTarget;
    bool hasDoneEffect = false;

    // The shield phase: the clock's remainder is above timeRestor.
    bool ShieldGeneratorIsActive() const;
    // False (and re-arms the flash) before the flash moment; then true until the flash is shown.
    bool DoEffect();

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("watcher", watcher);
        v("myTarget", myTarget);
    }

private:
    // The game clock modulo the cycle.
    static float Clock();
    bool Shielding() const;
    void OnUnitPassed(IBaseControl* unit, bool entered);
    void Shield(UnitBase* unit);

    engine::Ref<Buff> selfMark_;
};

} // namespace game
