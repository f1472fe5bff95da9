#include "visuals/VisualEffect.h"

#include "engine/object/GameObject.h"

namespace game {

void VisualEffect::Show(engine::Vector3 position, ElementType element, float aoe) {
    transform()->SetPosition(position);
    AOE = aoe;
    SwitchOnElement(element);
    StartEffect();
}

void AOEOnKillVisualEffect::StartEffect() {}
void AOEOnKillVisualEffect::StopEffect() {}
void AOEOnKillVisualEffect::Show(engine::Vector3 position, ElementType element, float aoe) {
    VisualEffect::Show(position, element, aoe);
}
void AOEOnKillVisualEffect::SwitchOnElement(ElementType) {}

} // namespace game
