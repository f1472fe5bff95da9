#pragma once
// The rocket disabler of an enemy kind: every spawned rocket tower its watcher
// sees is switched off by a short Control buff renewed at each physics step, so
// the tower comes back within two steps after the last disabler lost it.
#include "battle/SimpleWatcher.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace game {

class TowerBase;

class RocketDisabler : public engine::Component {
public:
    // Watches the towers' side.
    engine::Ref<SimpleWatcher> watcher;
    // Where the disabling arc starts.
    engine::Ref<engine::GameObject> attackPoint;
    // The radius of the watcher's capsule, read when the ability is enabled.
    float colliderRadius = 0;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("watcher", watcher);
        v("attackPoint", attackPoint);
    }

private:
    void OnUnitPassed(IBaseControl* unit, bool entered);
    void Disable(TowerBase* tower);
};

} // namespace game
