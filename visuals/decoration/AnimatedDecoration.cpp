/*
 * Drives decoration in two ways. Lights and lamps run on chains of tweens in which the end of one
 * starts the next, while transparency is stepped by hand against the real-time clock. The
 * speed-zone glow is different: it runs once per Activate call, tile after tile.
 */
#include "visuals/decoration/AnimatedDecoration.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweening.h"

namespace game {

using engine::Tweening;

void LightIntensivity::Start() {
    if (!light) light = GetComponent<engine::Light>();
    if (!light) return;
    // A light above min dims first; one at or below min brightens first.
    toLow = light->intensity > min;
    NextTween();
}

void LightIntensivity::NextTween() {
    if (!light) return;
    // The handle is replaced on each leg so that OnDestroy can kill the one now running, whose
    // callback uses this object directly.
    tweener = Tweening::Intensity(*light, toLow ? min : max, time);
    tweener.SetUnscaled().SetLink(*this).OnComplete([this] {
        toLow = !toLow;
        NextTween();
    });
}

void LightIntensivity::OnDestroy() { tweener.Kill(); }

void TransparencyChange::Start() {
    const int span = maxTransparency - minTransparency;
    // Limits of 0 and 100 with a loopTime of 1 give 0.01 seconds per step. loopTime thus covers
    // one direction, not the way there and back. Equal limits would divide by zero, so they use
    // loopTime itself.
    timePerTick = span != 0 ? loopTime / static_cast<float>(span) : loopTime;
    timeFromLastUpdate = engine::Time::realtimeSinceStartup();
}

// With limits 0 and 100 the direction turns above 0.99 and below 0.01. The direction is shared, so
// a target that reaches a limit turns the others too.
void TransparencyChange::Step(float& alpha) {
    alpha += toLow ? -0.01f : 0.01f;
    if (alpha > (maxTransparency - 1) / 100.0f) toLow = true;
    if (alpha < (minTransparency + 1) / 100.0f) toLow = false;
}

void TransparencyChange::Update() {
    timeNow = engine::Time::realtimeSinceStartup();
    // At most one step is made per frame, however much time has passed.
    if (timeNow - timeFromLastUpdate <= timePerTick) return;
    if (spriteToChange) Step(spriteToChange->color.a);
    if (uiSpriteToChange) Step(uiSpriteToChange->color.a);
    if (uiPanelToChange) Step(uiPanelToChange->alpha);
    timeFromLastUpdate = timeNow;
}

void WallLamps::Awake() {
    if (lamp1) lamp1->color.a = 0;
    if (lamp2) lamp2->color.a = 0;
}

void WallLamps::Start() {
    current = 0;
    isLamp1 = true;
    Brighten(invert ? lamp2.get() : lamp1.get());
}

void WallLamps::Brighten(engine::SpriteRenderer* lamp) {
    if (!lamp) return;
    engine::Ref<engine::SpriteRenderer> ref(lamp);
    Tweening::Fade(*lamp, maxAlpha, timeToAnimate).SetLink(*this).OnComplete([this, ref] {
        if (ref) Darken(ref.get());
    });
}

// Fades this lamp out while the other fades in one place further on. The other began its own
// fade-out one timeToAnimate ago, so it is dark when it jumps.
void WallLamps::Darken(engine::SpriteRenderer* lamp) {
    Tweening::Fade(*lamp, 0.0f, timeToAnimate).SetLink(*this);
    nextLamp = lamp == lamp1.get() ? lamp2 : lamp1;
    isLamp1 = nextLamp == lamp1;
    current = current >= quantity - 1 ? 0 : current + 1;
    if (!nextLamp) return;
    engine::Transform* t = nextLamp->transform();
    engine::Vector3 p = t->localPosition();
    // With a quantity of 3, current runs 0, 1, 2 and wraps; x is then 2, 0, -2, or 0, 2, 4 when
    // inverted.
    p.x = invert ? 2.0f * current : 2.0f - 2.0f * current;
    t->SetLocalPosition(p);
    Brighten(nextLamp.get());
}

// Sets the resting colour at once and fixes which colour pair a later Activate uses.
void SpeedBlockVisualEffect::SetSpeedEffect(bool accelerate) {
    acceleration = accelerate;
    for (auto& s : spriteList)
        if (s) s->color = acceleration ? accelInactive : breakingInactive;
}

void SpeedBlockVisualEffect::Activate(bool activate) {
    const engine::Color active = acceleration ? engine::Color(0, 0, 1, 1) : engine::Color(1, 0, 0, 1);
    const engine::Color inactive = acceleration ? accelInactive : breakingInactive;
    for (size_t j = 0; j < spriteList.size(); ++j) {
        engine::SpriteRenderer* s = spriteList[j].get();
        if (!s) continue;
        // glowList may be shorter than spriteList; tiles beyond its end change colour without a
        // glow.
        engine::Ref<engine::GameObject> glow = j < glowList.size() ? glowList[j] : engine::Ref<engine::GameObject>();
        // Tile j waits j half-seconds and then fades for one second, so tile 2 finishes, and
        // switches its glow, after 2 seconds.
        Tweening::ColorTo(*s, activate ? active : inactive, 1.0f)
            .SetDelay(0.5f * static_cast<float>(j))
            .SetLink(*this)
            .OnComplete([glow, activate] {
                if (glow) glow->SetActive(activate);
            });
    }
}

} // namespace game
