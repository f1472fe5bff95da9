#pragma once
// A battle object that never moves: it spawns in place at its first frame.
#include "battle/Base.h"

namespace game {

class StaticBase : public Base {
public:
    using Base::SpawnItselfStart;

    void SpawnEnd() override;
    // Creation step as the base's, but the movement part does not learn the object type.
    void Awake() override;
    // Wiring, then the spawn where it stands.
    void Start() override;

protected:
    void MoveToNavmeshHeight(engine::Vector3 /*point*/) override {}
};

} // namespace game
