#include "visuals/EffectsVisualManager.h"

#include "battle/StaticBase.h"
#include "core/Basis.h"
#include "engine/object/World.h"
#include "modules/ModulePrototype.h"

namespace game {

namespace {
engine::Ref<EffectsVisualManager> link;
} // namespace

EffectsVisualManager* EffectsVisualManager::Link() { return link.get(); }

void EffectsVisualManager::Awake() {
    if (EffectsVisualManager* first = link.get(); first && first != this) {
        engine::Destroy(this);
        return;
    }
    link = this;
}

void EffectsVisualManager::OnDestroy() {
    if (link.get() == this) link = nullptr;
}

void EffectsVisualManager::Update() {}

void EffectsVisualManager::ShowEffect(engine::Vector3, EffectType, ElementType, const std::vector<ModulePrototype*>&,
                                      float) {}
void EffectsVisualManager::ShowAOEOnKillEffect(engine::Vector3, ElementType, const std::vector<ModulePrototype*>&,
                                               float) {}
void EffectsVisualManager::AddBurn(ITarget*) {}
void EffectsVisualManager::RemoveBurn(ITarget*) {}
void EffectsVisualManager::AddDesol(ITarget*) {}
void EffectsVisualManager::RemoveDesol(ITarget*) {}
void EffectsVisualManager::AddStunVisual(ITarget*) {}
void EffectsVisualManager::RemoveStunVisual(ITarget*) {}
void EffectsVisualManager::AddFearVisual(ITarget*) {}
void EffectsVisualManager::RemoveFearVisual(ITarget*) {}
void EffectsVisualManager::SetEnergyOnHitEffect(StaticBase*, float) {}
void EffectsVisualManager::RemoveEnergyOnHit(StaticBase*) {}
void EffectsVisualManager::AddCharge(StaticBase*) {}
void EffectsVisualManager::SetChargeValue(StaticBase*, float) {}
void EffectsVisualManager::RemoveCharge(StaticBase*) {}
void EffectsVisualManager::ShowCrit(engine::GameObject*) {}
void EffectsVisualManager::ReturnTextToPool(engine::TextMesh*) {}
void EffectsVisualManager::SetUpAoeBurn(float, float, TargetAction, ElementType, engine::Vector3) {}
void EffectsVisualManager::FreeAoeBurn(AOEBurnVisual*) {}
void EffectsVisualManager::ShowShortDisable(engine::Vector3, engine::Vector3) {}
void EffectsVisualManager::DoPaladinEfect(engine::Transform*) {}
void EffectsVisualManager::DrawAdditionalAttack(ElementType, const Basis*, std::function<void()>, ITarget*, float,
                                                const std::vector<ITarget*>&) {}
void EffectsVisualManager::AddDisablerArc(engine::Component*, engine::Transform*, StaticBase*, float) {}
void EffectsVisualManager::RemoveRocketDisableVisual(RocketDisabler*, StaticBase*) {}
void EffectsVisualManager::RemoveOwnDisablerArc(engine::Component*, StaticBase*) {}
engine::LineRenderer* EffectsVisualManager::GetFreeDisableRenderer() { return nullptr; }
void EffectsVisualManager::DrawArc(engine::Vector3, engine::Vector3, engine::LineRenderer*) {}
void EffectsVisualManager::CheckActiveDisablers() {}
void EffectsVisualManager::DrawBeams() {}

} // namespace game
