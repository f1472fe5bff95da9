#pragma once
// The tower's AI: orders the first gun's targets by the tower priority (soul
// carriers, then exit-bound units, then the shortest remaining way) and picks
// again before every shot.
#include "battle/FSMAI.h"

namespace game {

class TowerAI : public FSMAI {
public:
    void FindBestTarget() override;

    template <class V> void Fields(V&) {}

protected:
    AIState* StateFor(AIStatesEnum state) override;

private:
    std::vector<ITarget*> targets_; // scratch of FindBestTarget
};

} // namespace game
