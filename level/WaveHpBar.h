#pragma once
// The wave bar of the battle screen: how much of the health sent in waves is
// still alive. Every battle scene has one, since the wave drivers require a
// listener for "AddNewWave".
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITexture.h"

namespace game {

class UnitBase;

class WaveHpBar : public engine::Component {
public:
    engine::Ref<engine::UIBasicSprite> foreground;
    static constexpr float timeToAnimate = 0.1f;
    float maxHp = 0;
    float currentHp = 0;
    engine::Tween twr;

    // Health left from earlier waves stays in the bar.
    void AddNewWave(float hp);
    // A killed unit, one second after its death; escaped units do not count.
    void UnitDieStart(UnitBase* unit);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) { v("foreground", foreground); }

private:
    // Tweens the fill to current / total (a total of 0 counts as 1), clamped to 0...1.
    void Show(float current, float total);
    bool subscribed_ = false;
};

} // namespace game
