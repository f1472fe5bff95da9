/*
 * Fills a build card from a prototype, picks one of the card's ready-made tower models for it, and
 * switches the card between lit and greyed. Init has to run before ColliderEnabled, because it
 * finds the collider and chooses the model that ColliderEnabled then works on. OnClick reports the
 * id that Init stored.
 */
#include "level/TowerProtatypeView.h"

#include "core/Basis.h"
#include "core/Element.h"
#include "core/MyAssetStaticManager.h"
#include "engine/object/GameObject.h"
#include "modules/Prototype.h"

namespace game {

// Exact, case-sensitive match of the kind name against a fixed table; an unknown name, or a known
// one whose reference is unset, gives null and the card goes without a model.
VisualTowerForButtons* TowerProtatypeView::ModelFor(const std::string& basisName) const {
    const std::pair<const char*, const engine::Ref<VisualTowerForButtons>*> table[] = {
        {"Arrows", &gatling}, {"Rocket", &rocket},     {"RocketPremium", &rocketPremium},
        {"Laser", &laser},    {"LaserPremium", &laserPremium}, {"Gauss", &gauss},
        {"GaussPremium", &gaussPremium}, {"Mortar", &mortar}, {"Disruptor", &distruptor}};
    for (const auto& [name, model] : table)
        if (basisName == name) return model->get();
    return nullptr;
}

void TowerProtatypeView::Init(Prototype* prototype) {
    currModel.Reset();
    _id = prototype ? prototype->PrototypeId : std::string();
    // By the basis's kind name, as the tower templates are chosen: the asset's file name may differ.
    const Basis* basis = prototype ? prototype->MyBasis : nullptr;
    if (VisualTowerForButtons* model = basis ? ModelFor(basis->Name) : nullptr) {
        currModel = model;
        model->transform()->SetLocalPosition(transform()->localPosition());
        model->CombineMeshes();
        const ElementType element =
            prototype->MyElement ? prototype->MyElement->EType : ElementType::None;
        // Passing true makes the model remember this colour, so that ColliderEnabled(true) can
        // bring it back after greying.
        model->SetEmmisionColor(MyAssetStaticManager::GetEmmisionTowerColor(element), true);
        model->gameObject()->SetActive(true);
    }
    boxCollider = GetComponent<engine::BoxCollider>();
    // A null prototype leaves an empty id, no model and a cost of 0.
    Cost = prototype ? prototype->GetBaseCost() : 0;
    if (engine::UILabel* label = costLabel.get()) label->text = std::to_string(Cost);
}

void TowerProtatypeView::ColliderEnabled(bool enabled) {
    if (engine::BoxCollider* c = boxCollider.get()) c->SetEnabled(enabled);
    const float x = enabled ? 1.0f : 0.5f;
    const engine::Color tint(x, x, x, 1);
    if (engine::UILabel* label = costLabel.get()) label->color = tint;
    if (engine::UISprite* icon = energySprite.get()) icon->color = tint;
    for (const auto& b : borders)
        if (engine::UISprite* s = b.get()) s->color = tint;
    if (VisualTowerForButtons* model = currModel.get()) model->SetEnabled(enabled);
}

void TowerProtatypeView::SetSprite(const std::string& name) {
    if (engine::UISprite* icon = energySprite.get()) icon->spriteName = name;
}

void TowerProtatypeView::OnClick() { towerClick.Raise(_id); }

} // namespace game
