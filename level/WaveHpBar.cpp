/*
 * Keeps a running total of wave health and animates the bar to the share still alive. New waves
 * raise the total and dead units lower it, both through Messenger events that are subscribed once
 * in Awake and dropped in OnDestroy.
 */
#include "level/WaveHpBar.h"

#include "battle/UnitBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Math.h"

namespace game {

void WaveHpBar::Awake() {
    if (subscribed_) return;
    Messenger<float>::AddListener(GameEvents::AddNewWave, {this, &WaveHpBar::AddNewWave});
    Messenger<UnitBase*>::AddListener(GameEvents::ObjectDieEnd, {this, &WaveHpBar::UnitDieStart});
    subscribed_ = true;
}

void WaveHpBar::OnDestroy() {
    if (!subscribed_) return;
    Messenger<float>::RemoveListener(GameEvents::AddNewWave, {this, &WaveHpBar::AddNewWave});
    Messenger<UnitBase*>::RemoveListener(GameEvents::ObjectDieEnd, {this, &WaveHpBar::UnitDieStart});
    subscribed_ = false;
}

void WaveHpBar::Start() {
    if (engine::UIBasicSprite* bar = foreground.get()) bar->SetFillAmount(0);
}

void WaveHpBar::AddNewWave(float hp) {
    currentHp += hp;
    // The full mark restarts at what is alive now: 300 left plus a wave of 500 makes 800 of 800,
    // and killing a unit of 200 then shows 0.75.
    maxHp = currentHp;
    Show(currentHp, maxHp);
}

void WaveHpBar::UnitDieStart(UnitBase* unit) {
    if (!unit) return;
    currentHp -= unit->MaxHP();
    Show(currentHp, maxHp);
}

void WaveHpBar::Show(float current, float total) {
    const float value = engine::Mathf::Clamp01(current / (total == 0 ? 1.0f : total));
    // Finishing the running tween first keeps two tweens from writing the fill at once.
    if (twr.IsActive()) twr.Complete();
    engine::UIBasicSprite* bar = foreground.get();
    if (!bar) return;
    engine::Ref<engine::UIBasicSprite> barRef(bar);
    twr = engine::Tweening::To<float>([barRef] { return barRef ? barRef->GetFillAmount() : 0.0f; },
                                      [barRef](const float& v) {
                                          if (barRef) barRef->SetFillAmount(v);
                                      },
                                      value, timeToAnimate)
              .SetLink(*bar);
}

} // namespace game
