#pragma once
// Keeps exactly one of a set of navigation-mesh links open and moves on to the
// next one at a fixed interval of game time, for the life of its object.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/object/Component.h"

namespace game {

class TeleportSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::OffMeshLink>> teleports;
    float timeBetweenSwitch = 0;
    engine::Ref<engine::OffMeshLink> lastActive;
    engine::RoutineHandle switchCorotine;

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("teleports", teleports);
        v("timeBetweenSwitch", timeBetweenSwitch);
    }

private:
    engine::Routine Switch();
};

} // namespace game
