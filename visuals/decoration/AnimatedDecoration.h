#pragma once
// Scenery that pulses, fades and runs lights: light intensity, transparency,
// wall lamps and the glow of the speed-zone tiles.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/util/Math.h"

namespace game {

// Pulses a light between min and max in real time, so it keeps going while the game is paused.
class LightIntensivity : public engine::Component {
public:
    engine::Ref<engine::Light> light;
    float min = 0;
    float max = 1;
    float time = 1;
    engine::Tween tweener;
    bool toLow = false;

    void Start() override;
    void OnDestroy() override;
    template <class V> void Fields(V& v) {
        v("light", light);
        v("min", min);
        v("max", max);
        v("time", time);
    }

private:
    void NextTween();
};

// Fades sprites and panels up and down between two alphas (per cent), stepping in real time.
class TransparencyChange : public engine::Component {
public:
    int minTransparency = 0;
    int maxTransparency = 100;
    float loopTime = 1;
    engine::Ref<engine::SpriteRenderer> spriteToChange;
    engine::Ref<engine::UISprite> uiSpriteToChange;
    engine::Ref<engine::UIPanel> uiPanelToChange;
    float timePerTick = 0;
    float timeFromLastUpdate = 0;
    float timeNow = 0;
    bool toLow = true;

    void Start() override;
    void Update() override;
    template <class V> void Fields(V& v) {
        v("minTransparency", minTransparency);
        v("maxTransparency", maxTransparency);
        v("loopTime", loopTime);
        v("spriteToChange", spriteToChange);
        v("uiSpriteToChange", uiSpriteToChange);
        v("uiPanelToChange", uiPanelToChange);
        v("toLow", toLow);
    }

private:
    void Step(float& alpha);
};

// A running light of two lamp sprites stepping along the wall.
class WallLamps : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> lamp1;
    engine::Ref<engine::SpriteRenderer> lamp2;
    int quantity = 1;
    float maxAlpha = 1;
    bool invert = false;
    int current = 0;
    bool isLamp1 = true;
    float timeToAnimate = 0.3f;
    engine::Ref<engine::SpriteRenderer> nextLamp;

    void Awake() override;
    void Start() override;
    template <class V> void Fields(V& v) {
        v("lamp1", lamp1);
        v("lamp2", lamp2);
        v("quantity", quantity);
        v("maxAlpha", maxAlpha);
        v("invert", invert);
        v("timeToAnimate", timeToAnimate);
    }

private:
    void Brighten(engine::SpriteRenderer* lamp);
    void Darken(engine::SpriteRenderer* lamp);
};

// The glow of a speed-zone tile: blue when it speeds units up, red when it brakes them.
class SpeedBlockVisualEffect : public engine::Component {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteList;
    std::vector<engine::Ref<engine::GameObject>> glowList;
    bool acceleration = true;
    engine::Color accelInactive{0, 0, 0.5f, 1};
    engine::Color breakingInactive{0.5f, 0, 0, 1};

    void SetSpeedEffect(bool accelerate);
    void Activate(bool activate);
    template <class V> void Fields(V& v) {
        v("spriteList", spriteList);
        v("glowList", glowList);
        v("acceleration", acceleration);
        v("accelInactive", accelInactive);
        v("breakingInactive", breakingInactive);
    }
};

} // namespace game
