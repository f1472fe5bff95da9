#pragma once
// The kill disabler of an enemy kind: when its unit is killed, the tower whose gun
// hit it last is switched off for 5 s. Once per life: enabling the ability (the
// unit's spawn) arms it, its first kill disarms it; leaving through the exit
// disables nothing.
#include "battle/UnitTarget.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace game {

class TowerDisableOnKill : public engine::Component {
public:
    static constexpr float disbaleDuration = 5.0f;

    // Where the short arc starts.
    engine::Ref<engine::Transform> AttackPoint;
    engine::Ref<UnitTarget> myTarget;
    bool wasEnabled = false;

    void OnEnable() override { wasEnabled = true; }
    // Finds the unit's damageable part on this object or above it and hears its death start.
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) { v("AttackPoint", AttackPoint); }

private:
    void OnTargetDieStart(ITarget* target);
};

} // namespace game
