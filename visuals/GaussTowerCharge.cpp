/*
 * Resets both objects to the small scale at once, then leaves the waiting, growing and sparking to
 * a routine. Charge first clears the tweens, sparks and routine of an earlier charge, so it may be
 * called in the middle of one.
 */
#include "visuals/GaussTowerCharge.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweening.h"

namespace game {

void GaussTowerCharge::Activate(bool show) { gameObject()->SetActive(show); }

void GaussTowerCharge::StopSparks() {
    if (engine::ParticleSystem* s = sparks.get()) s->Stop();
}

void GaussTowerCharge::Charge(float time) {
    if (o1Tweener.IsActive()) {
        o1Tweener.Kill();
        o2Tweener.Kill();
        StopSparks();
    }
    // The earlier charge's routine would otherwise stop this one's sparks early.
    if (charging_) StopRoutine(charging_);
    charging_ = {};
    const engine::Vector3 small = engine::Vector3::one() * kStartScale;
    if (engine::Transform* t = o1.get()) t->SetLocalScale(small);
    if (engine::Transform* t = o2.get()) t->SetLocalScale(small);
    // A hidden glow is only reset; it starts no routine.
    if (gameObject()->activeInHierarchy()) charging_ = StartRoutine(ChargeRoutine(time));
}

engine::Routine GaussTowerCharge::ChargeRoutine(float time) {
    co_await engine::Seconds{time / 3};
    if (engine::ParticleSystem* s = sparks.get()) s->Play();
    // For a time of 3 the wait is 1 and the growth 2, with the sparks stopping 0.01 seconds before
    // its end.
    const float grow = time - time / 3;
    if (engine::Transform* t = o1.get()) o1Tweener = engine::Tweening::Scale(*t, kFullScale, grow);
    if (engine::Transform* t = o2.get()) o2Tweener = engine::Tweening::Scale(*t, kFullScale, grow);
    co_await engine::Seconds{grow - 0.01f};
    StopSparks();
}

} // namespace game
