/*
 * Runs closing and opening as chains of tweens, where the completion of one step starts the next.
 * Closing moves the doors, puts on the stealth material, fades it to its idle level and starts the
 * shimmer; opening stops the shimmer, fades, restores the normal material and moves the doors
 * back. A missing door2 or stealth material skips its wait, so the chain still reaches its end.
 * Awake has to make matStealth before Start hands it to the renderers.
 */
#include "level/StealthBrige.h"

#include "engine/object/Transform.h"
#include "engine/tween/Tweening.h"

namespace game {

using engine::Tweening;

namespace {
constexpr const char* kStealth = "_Stealth";
} // namespace

void StealthBrigeLook::Awake() {
    if (StealthMaterial) {
        // The tweens write into this copy, so the shared asset and other bridges keep their own
        // value.
        matStealth = engine::Material::Copy(*StealthMaterial);
        matStealth->EnableKeyword(kStealth);
    }
}

void StealthBrigeLook::TakeMaterial(const std::shared_ptr<engine::Material>& m) {
    for (auto& r : myMeshesRenderers)
        if (r) r->SetSharedMaterial(m);
}

engine::Tween& StealthBrigeLook::Timed(engine::Tween& t) const {
    t.SetLink(*this);
    if (realTime_) t.SetUnscaled();
    return t;
}

engine::Tween StealthBrigeLook::FadeTo(float value, float duration) {
    // An empty tween tells the caller there is nothing to wait for; callers then go on at once.
    if (!matStealth) return {};
    engine::Tween t = Tweening::Float(matStealth, kStealth, value, duration);
    return Timed(t);
}

void StealthBrigeLook::StopChange() {
    if (!StealthChange) return;
    StealthChange.Kill(false);
    StealthChange = {};
}

void StealthBrigeLook::ChangeStealthIdleValue(float v) {
    StealthChange = FadeTo(v, timeToIdle);
    if (!StealthChange) return;
    // The exact float comparison holds because v comes from the same constants. For StealthBrige
    // the legs run to 0.72, 0.82, 0.72 and so on, five seconds each; maxIdle is the smaller number
    // here.
    StealthChange.OnComplete([this, v] { ChangeStealthIdleValue(v == maxIdle_ ? minIdle_ : maxIdle_); });
}

// --- the bridge's view

void StealthBrige::Start() { TakeMaterial(matStealth); }

void StealthBrige::Block() {
    auto shown = [this] {
        TakeMaterial(matStealth);
        engine::Tween fade = FadeTo(minIdle, timeToShow);
        auto idle = [this] {
            BlockComplete.Raise();
            ChangeStealthIdleValue(maxIdle);
        };
        if (fade) fade.OnComplete(idle);
        else idle();
    };
    if (engine::GameObject* d = door1.get()) {
        engine::Tween t = Tweening::LocalMoveY(d->transform(), -0.5f, 1.0f);
        Timed(t);
    }
    engine::GameObject* d2 = door2.get();
    // Only door2's tween carries the completion; door1 runs beside it for the same second.
    if (!d2) return shown();
    engine::Tween t = Tweening::LocalMoveY(d2->transform(), -0.5f, 1.0f);
    Timed(t).OnComplete(shown);
}

void StealthBrige::UnBlock() {
    // The shimmer and the fade drive the same value of the same material, so the shimmer has to
    // end first.
    StopChange();
    auto faded = [this] {
        TakeMaterial(NormalMaterial);
        if (engine::GameObject* d = door1.get()) {
            engine::Tween t = Tweening::LocalMoveY(d->transform(), -3.25f, 1.0f);
            Timed(t);
        }
        engine::GameObject* d2 = door2.get();
        if (!d2) return UnBlockComplete.Raise();
        engine::Tween t = Tweening::LocalMoveY(d2->transform(), -3.25f, 1.0f);
        Timed(t).OnComplete([this] { UnBlockComplete.Raise(); });
    };
    engine::Tween fade = FadeTo(0.6f, 2.0f);
    if (fade) fade.OnComplete(faded);
    else faded();
}

// --- the display copy

void StealthBrigeForHelper::Start() {
    TakeMaterial(matStealth);
    Block();
}

void StealthBrigeForHelper::Block() {
    auto shown = [this] {
        TakeMaterial(matStealth);
        engine::Tween fade = FadeTo(minIdle, timeToShow);
        if (fade) fade.OnComplete([this] { ChangeStealthIdleValue(maxIdle); });
    };
    if (engine::GameObject* d = door1.get()) {
        engine::Tween t = Tweening::ScaleY(d->transform(), 1.5f, 1.0f);
        Timed(t);
    }
    engine::GameObject* d2 = door2.get();
    if (!d2) return shown();
    engine::Tween t = Tweening::ScaleY(d2->transform(), 1.5f, 1.0f);
    Timed(t).OnComplete(shown);
}

void StealthBrigeForHelper::UnBlock() {
    StopChange();
    auto faded = [this] {
        TakeMaterial(NormalMaterial);
        // Nothing waits for these doors, as this copy raises no completion event, so both are
        // handled alike.
        for (engine::GameObject* d : {door1.get(), door2.get()}) {
            if (!d) continue;
            engine::Tween t = Tweening::ScaleY(d->transform(), 0.1f, 1.0f);
            Timed(t);
        }
    };
    engine::Tween fade = FadeTo(0.6f, 2.0f);
    if (fade) fade.OnComplete(faded);
    else faded();
}

} // namespace game
