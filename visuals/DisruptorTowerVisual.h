#pragma once
// The lightning tower: a lightning line to the target, the hit at the end of
// the frame, then an impact burst; a ball of lightning grows on the tower
// between shots. The tower itself does not turn to shoot.
#include <memory>

#include "engine/render/Material.h"
#include "visuals/TowerVisual.h"

namespace game {

class DisruptorTowerVisual : public TowerVisual {
public:
    static constexpr float kLineOffTime = 0.1f;
    static constexpr float kBallHeight = 5.54f;
    static constexpr float kBallScale = 1.3f;
    // Line texture repeats per unit of length, and its scroll speed.
    static constexpr float kTextureLength = 3.0f;
    static constexpr float kTextureScroll = 8.0f;

    engine::Ref<engine::Transform> LightningBall;
    engine::Ref<engine::Transform> tempLighting;
    engine::Ref<engine::LineRenderer> lightning;
    engine::Ref<engine::GameObject> lightningExplosion;
    engine::Ref<engine::GameObject> towerObject;
    engine::Ref<engine::GameObject> whiteBall, WhiteLightning, airBall, airLightning, earthBall, earthLightning,
        waterBall, waterLightning, fireBall, fireLightning;
    std::shared_ptr<engine::Texture> NoneLineTexture, WaterLineTexture, AirLineTexture, EarthLineTexture,
        FireLineTexture;
    engine::Ref<engine::GameObject> NoneAoeEffect, WaterAoeEffect, AirAoeEffect, EarthAoeEffect, FireAoeEffect;
    engine::Ref<ITarget> pos;

    void Update() override;
    void SetUpEffects() override;
    void DisableEffects() override;
    engine::Routine ShowNewLightShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target);
    void RestartLightningBall(float time);

    template <class V> void Fields(V& v) {
        TowerVisual::Fields(v);
        v("lightning", lightning);
        v("towerObject", towerObject);
        v("whiteBall", whiteBall);
        v("WhiteLightning", WhiteLightning);
        v("airBall", airBall);
        v("airLightning", airLightning);
        v("earthBall", earthBall);
        v("earthLightning", earthLightning);
        v("waterBall", waterBall);
        v("waterLightning", waterLightning);
        v("fireBall", fireBall);
        v("fireLightning", fireLightning);
        v("NoneLineTexture", NoneLineTexture);
        v("WaterLineTexture", WaterLineTexture);
        v("AirLineTexture", AirLineTexture);
        v("EarthLineTexture", EarthLineTexture);
        v("FireLineTexture", FireLineTexture);
        v("NoneAoeEffect", NoneAoeEffect);
        v("WaterAoeEffect", WaterAoeEffect);
        v("AirAoeEffect", AirAoeEffect);
        v("EarthAoeEffect", EarthAoeEffect);
        v("FireAoeEffect", FireAoeEffect);
    }

protected:
    void LookAt(engine::Vector3 /*point*/, bool /*isAttack*/) override {}
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;
};

} // namespace game
