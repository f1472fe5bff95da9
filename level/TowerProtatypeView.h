#pragma once
// One card of the build panel: the prototype's tower model in its element's
// colour and its build cost in energy. A tap raises towerClick with the
// prototype's id; while the energy does not cover the cost the card is greyed
// and its collider is off, so it cannot be tapped.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/util/Event.h"
#include "level/VisualTowerForButtons.h"

namespace game {

class Prototype;

class TowerProtatypeView : public engine::Component, public engine::IUIEventHandler {
public:
    // The build cost shown.
    int Cost = 0;
    // Raised with the prototype's id when the card is tapped.
    engine::Event<std::string> towerClick;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::UILabel> costLabel;
    engine::Ref<engine::UISprite> energySprite;
    std::vector<engine::Ref<engine::UISprite>> borders;
    // One model per basis, hidden until a card shows it.
    engine::Ref<VisualTowerForButtons> gatling, rocket, rocketPremium, laser, laserPremium, gauss, gaussPremium,
        mortar, distruptor;
    // The model of this card's basis, or none.
    engine::Ref<VisualTowerForButtons> currModel;

    const std::string& ProtatypeId() const { return _id; }

    // Shows `prototype`: its id, its basis's model lit in its element's colour, and its build cost.
    void Init(Prototype* prototype);
    // Switches the card's collider and greys the cost, the icon, the frame and the model when off.
    void ColliderEnabled(bool enabled);
    void SetSprite(const std::string& name);
    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("costLabel", costLabel);
        v("energySprite", energySprite);
        v("borders", borders);
        v("gatling", gatling);
        v("rocket", rocket);
        v("rocketPremium", rocketPremium);
        v("laser", laser);
        v("laserPremium", laserPremium);
        v("gauss", gauss);
        v("gaussPremium", gaussPremium);
        v("mortar", mortar);
        v("distruptor", distruptor);
    }

private:
    // The model for a basis kind, or none for a kind without one.
    VisualTowerForButtons* ModelFor(const std::string& basisName) const;

    std::string _id;
};

} // namespace game
