#include "visuals/EffectsVisualManager.h"

#include "engine/object/Ref.h"

namespace game {

namespace {
engine::Ref<EffectsVisualManager> link;
} // namespace

EffectsVisualManager* EffectsVisualManager::Link() { return link.get(); }

void EffectsVisualManager::ShowCrit(engine::GameObject* /*view*/) {}
void EffectsVisualManager::SetEnergyOnHitEffect(TowerBase* /*t*/, float /*startValue*/) {}
void EffectsVisualManager::RemoveEnergyOnHit(TowerBase* /*t*/) {}

void EffectsVisualManager::Awake() { link = this; }

void EffectsVisualManager::OnDestroy() {
    if (link.get() == this) link = nullptr;
}

} // namespace game
