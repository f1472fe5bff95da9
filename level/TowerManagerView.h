#pragma once
// The tower panel's widgets: the selected tower's level, its damage, attack
// speed, range and area with the next level's values beside them, its five
// module slots, the level-up cost and button, the sale value, and the ring on
// the ground that shows the tower's range while the panel is open.
#include <array>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "modules/ModuleHooks.h"

namespace game {

class TowerBase;

class TowerManagerView : public engine::Component {
public:
    static constexpr const char* DefaultSpriteName = "delete";
    static constexpr int Slots = 5;

    // One per module slot, in slot order: the module's icon and its frame.
    std::array<engine::Ref<engine::UISprite>, Slots> ModeSprites;
    std::array<engine::Ref<engine::UISprite>, Slots> modeFrames;
    engine::Ref<engine::UILabel> costLabel, costTitle, upgradeButtonTitle;
    engine::Ref<engine::UILabel> sellCostLabel, sellCostTitle, sellButtonTitle;
    // The level-up button's sprite.
    engine::Ref<engine::UISprite> button;
    engine::Ref<engine::UILabel> damageLabel, speedLabel, RangeLabel, AOERangeLabel, levellabel;
    // The range ring, made from towerRangeTemplate at the first Init when not set.
    engine::Ref<engine::GameObject> RangeView;
    engine::Ref<engine::GameObject> towerRangeTemplate;
    // The level-up button's collider.
    engine::Ref<engine::Collider> col;
    // The tower shown.
    engine::Ref<TowerBase> selectBase;

    // Shows `t`: slots, costs, level, the ring at its range, and its gun's values with the next
    // level's beside them.
    void Init(TowerBase* t);
    // The level-up button is lit and tappable exactly when the bank covers the cost.
    void UpdateView(bool canBuy);
    // Slot j is switched on from level 2 (j + 1); a filled slot the next level switches on is marked.
    void SetModeSprites(int level, const ModuleSet& all);
    // " [33FFB7]([b]⇧[/b]150)[-]" beside a rise, the same in red with "⇩" beside a fall, "" when the
    // two differ by less than 0.1.
    static std::string NextLevelText(float v1, float v2, int decimalPlaces);
    static std::string GetColor(float val1, float val2);
    // Hides the ring.
    void Hide();

    // Finds the button's collider and sets the panel's titles.
    void Awake() override;
    // Keeps the ring under a tower that moves.
    void Update() override;

    template <class V> void Fields(V& v) {
        v("ModeSprites", ModeSprites);
        v("modeFrames", modeFrames);
        v("costLabel", costLabel);
        v("costTitle", costTitle);
        v("upgradeButtonTitle", upgradeButtonTitle);
        v("sellCostLabel", sellCostLabel);
        v("sellCostTitle", sellCostTitle);
        v("sellButtonTitle", sellButtonTitle);
        v("button", button);
        v("damageLabel", damageLabel);
        v("speedLabel", speedLabel);
        v("RangeLabel", RangeLabel);
        v("AOERangeLabel", AOERangeLabel);
        v("levellabel", levellabel);
        v("RangeView", RangeView);
        v("towerRangeTemplate", towerRangeTemplate);
    }
};

} // namespace game
