#pragma once
// The tap handler of a tower: a tap on the tower's collider selects it for the
// tower panel. The tower removes this component when it is sold.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"

namespace game {

class TowerBase;

class TowerClick : public engine::Component, public engine::IUIEventHandler {
public:
    engine::Ref<TowerBase> baseControl;

    // Finds the tower on the same object.
    void Awake() override;
    // Broadcasts "tower_click" with the tower.
    void OnClick() override;

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
