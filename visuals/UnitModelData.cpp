/*
 * Swaps the shared materials on a model's renderers; currentMaterial remembers what
 * RestoreMaterial puts back after a flash, and the element renderers have a separate setter.
 */
#include "visuals/UnitModelData.h"

#include "engine/loop/Time.h"

namespace game {

void UnitModelData::SetSlowMaterial() {
    currentMaterial = SlowMaterial;
    RestoreMaterial();
}

void UnitModelData::SetDefaultMaterial() {
    currentMaterial = DefaultMaterial;
    RestoreMaterial();
}

void UnitModelData::RestoreMaterial() {
    for (const auto& r : myRenderers)
        if (r) r->SetSharedMaterial(currentMaterial);
}

void UnitModelData::SetUnknownMaterial(const std::shared_ptr<engine::Material>& material) {
    const float now = engine::Time::time();
    // The gap counts from the last flash shown: after flashes at 1.0 and 1.3, one at 1.7 is
    // refused, and one at 1.9 starts a new count.
    if (now - lastDamageTakeTime > delayBetweenDamageAnimation) currentTic = 0;
    if (currentTic >= countDamageTics) return;
    for (const auto& r : myRenderers)
        if (r) r->SetSharedMaterial(material);
    lastDamageTakeTime = now;
    ++currentTic;
}

void UnitModelData::SetElementMaterial(const std::shared_ptr<engine::Material>& material) {
    for (const auto& r : ElementRenderers)
        if (r) r->SetSharedMaterial(material);
}

} // namespace game
