#pragma once
// The tower's AI: orders the first gun's targets by the tower priority (soul
// carriers, then exit-bound units, then the shortest remaining way) and picks
// again before every shot.
#include <cstdint>
#include <vector>

#include "battle/FSMAI.h"

namespace game {

class TowerAI : public FSMAI {
public:
    void FindBestTarget() override;

    template <class V> void Fields(V&) {}

protected:
    AIState* StateFor(AIStatesEnum state) override;

private:
    struct Key {
        bool soul;
        bool exit;
        float remaining;
    };
    // The last pick, for the next one in the same stretch of a frame: while no fixed step and no
    // route change comes between, every listed unit would answer its distance as it did (kept by
    // the unit under the crowd's stamp), so a pick over the same list with targets added at its
    // end starts from the last best and asks the added ones only.
    struct LastPick {
        bool valid = false;
        IAttacker* gun = nullptr;
        int64_t frame = 0;
        uint64_t stamp = 0;
        std::vector<ITarget*> listed;
        std::vector<Key> keys; // of the listed, in order
        size_t best = 0;
    };
    static uint64_t RouteStamp();

    std::vector<ITarget*> targets_; // scratch of FindBestTarget
    LastPick last_;
};

} // namespace game
