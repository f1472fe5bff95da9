/*
 * Holds the wanted speed in _timeScale; bus events change that value, and Start and Update hand it
 * to the engine, so a new speed takes effect with the next Update.
 */
#include "core/TimeScaleControl.h"

#include <cmath>
#include <limits>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"

namespace game {

void TimeScaleControl::SetTimeScale(float value) {
    // Pausing from 2 stores 2 for the resume; a second pause finds _timeScale at 0 and keeps that
    // 2.
    if (value == 0.0f && _timeScale > 0.0f) timeScaleBeforeZero = _timeScale;
    _timeScale = value;
}

void TimeScaleControl::ChangeTimeScale(float newValue) {
    if (newValue == -std::numeric_limits<float>::infinity()) newValue = timeScaleBeforeZero;
    SetTimeScale(newValue);
}

void TimeScaleControl::Awake() {
    Messenger<float>::AddListener(GameEvents::TimeScaleUpdate, {this, &TimeScaleControl::ChangeTimeScale});
}

void TimeScaleControl::OnDestroy() {
    Messenger<float>::RemoveListener(GameEvents::TimeScaleUpdate, {this, &TimeScaleControl::ChangeTimeScale});
}

void TimeScaleControl::Start() { engine::Time::SetTimeScale(_timeScale); }

void TimeScaleControl::Update() {
    if (engine::Time::timeScale() != _timeScale) engine::Time::SetTimeScale(_timeScale);
}

} // namespace game
