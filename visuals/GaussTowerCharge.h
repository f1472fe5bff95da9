#pragma once
// The glow a gauss tower builds up between shots: two objects grow from 0.1 to
// 0.5 over the last two thirds of the attack delay while sparks fly.
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace game {

class GaussTowerCharge : public engine::Component {
public:
    static constexpr float kStartScale = 0.1f;
    static constexpr float kFullScale = 0.5f;

    engine::Ref<engine::ParticleSystem> sparks;
    engine::Ref<engine::Transform> o1, o2;
    engine::Tween o1Tweener, o2Tweener;

    void Activate(bool show);
    // One charge over `time` seconds; a charge still growing starts again from the small glow.
    void Charge(float time);

    template <class V> void Fields(V& v) {
        v("sparks", sparks);
        v("o1", o1);
        v("o2", o2);
    }

private:
    engine::Routine ChargeRoutine(float time);
    void StopSparks();
    engine::RoutineHandle charging_;
};

} // namespace game
