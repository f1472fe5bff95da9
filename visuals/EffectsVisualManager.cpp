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
void EffectsVisualManager::AddRocketDisableVisual(RocketDisabler* /*rd*/, StaticBase* /*tb*/, float /*radius*/) {}
void EffectsVisualManager::RemoveRocketDisableVisual(RocketDisabler* /*rd*/, StaticBase* /*tb*/) {}
void EffectsVisualManager::RemoveOwnRocketDisableVisual(RocketDisabler* /*rd*/, StaticBase* /*tb*/) {}
void EffectsVisualManager::ShowShortDisable(engine::Vector3 /*start*/, engine::Vector3 /*finish*/) {}
void EffectsVisualManager::DoPaladinEfect(engine::Transform* /*unitTransform*/) {}

void EffectsVisualManager::Awake() { link = this; }

void EffectsVisualManager::OnDestroy() {
    if (link.get() == this) link = nullptr;
}

} // namespace game
