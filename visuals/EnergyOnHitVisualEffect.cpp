#include "visuals/EnergyOnHitVisualEffect.h"

namespace game {

void EnergyOnHitVisualEffect::SetValue(float) {}

} // namespace game
