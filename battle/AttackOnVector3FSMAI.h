#pragma once
// The state-machine AI whose attacks are area attacks at its own position: the
// current target only decides whether to attack. Its attacking state is unknown
// to the common switching, so entering it raises no state change and leaving it
// reports None as the state left.
#include "battle/FSMAI.h"

namespace game {

class AttackOnVector3FSMAI : public FSMAI {
public:
    void SwitchState(AIStatesEnum state) override;

    template <class V> void Fields(V&) {}

protected:
    AIState* StateFor(AIStatesEnum state) override;
};

} // namespace game
