#pragma once
// The basis sub-panel of the configure screen: the prototype's basis level and
// stats, the upgrades of the next tree level, and buying the chosen one with
// gold. The gold is taken before the upgrade is given, so a balance that
// cannot pay never earns an upgrade.
#include <string>
#include <vector>

#include "core/Upgrade.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/PanelView.h"

namespace game {

class Prototype;

class UpgradePanel : public PanelView {
public:
    static constexpr const char* vereficationActiv = "button_active";
    static constexpr const char* vereficationNonActiv = "button_inactive";
    static constexpr const char* activButtonSpriteName = "tuw_tower_upgrade_selector_active";
    static constexpr const char* deActivButtonSpriteName = "tuw_tower_upgrade_selector_inactive";

    engine::Ref<engine::UILabel> rangeValue, damageValue, speedValue, costValue, aoeValue;
    engine::Ref<engine::UILabel> levelLabel, costLabel;
    std::vector<engine::Ref<engine::UISprite>> buttons;
    std::vector<engine::Ref<engine::UILabel>> types;
    engine::Ref<engine::UISprite> vereficationButton;
    engine::Ref<engine::UISprite> goldSprite;

    Prototype* prototype = nullptr;
    int select_index = -1;
    bool canUpdate = false;
    int cost = 0;
    std::vector<Upgrade*> list;

    void UpdateUpgrades(Prototype* prototype);
    // Bound to the offer buttons, told apart by name ("buttonUp1" to "buttonUp3").
    void onUpgradeClick(engine::GameObject* button);
    void ClickUpUpgrades(int index);
    void ClickVerefication();

    void Show() override;
    void Hide() override;

    template <class V> void Fields(V& v) {
        v("rangeValue", rangeValue);
        v("damageValue", damageValue);
        v("speedValue", speedValue);
        v("costValue", costValue);
        v("aoeValue", aoeValue);
        v("levelLabel", levelLabel);
        v("costLabel", costLabel);
        v("buttons", buttons);
        v("types", types);
        v("vereficationButton", vereficationButton);
        v("goldSprite", goldSprite);
    }

private:
    int Level() const;
};

} // namespace game
