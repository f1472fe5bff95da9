#include "visuals/AOEBurnVisual.h"

namespace game {

void AOEBurnVisual::Activate(float, TargetAction onDPS) { CastBuff = std::move(onDPS); }
void AOEBurnVisual::Awake() {}
void AOEBurnVisual::FixedUpdate() {}
engine::Routine AOEBurnVisual::DeactivateAfter(float seconds) { co_await engine::Seconds{seconds}; }

} // namespace game
