#pragma once
// Owns the game speed: turns "time_scale_update" into the engine's time scale,
// remembers the speed before a pause for the resume (negative infinity), and
// re-applies its speed when other code changed the engine's.
#include "engine/object/Component.h"

namespace game {

class TimeScaleControl : public engine::Component {
public:
    float timeScale() const { return _timeScale; }
    // A pause (exactly 0) remembers the current speed, but only a running one: a second pause
    // must not make the resume restore 0.
    void SetTimeScale(float value);
    float timeScaleBeforeZero = 1.0f;

    void ChangeTimeScale(float newValue);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _timeScale = 1.0f;
};

} // namespace game
