#pragma once
// The element sub-panel of the configure screen: the prototype's element, its
// factors and bonuses, and how many elements of each kind the inventory holds.
// Its buttons call the configure screen's element choice.
#include <string>
#include <vector>

#include "core/Element.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/PanelView.h"

namespace game {

class SelectElementView : public PanelView {
public:
    static constexpr const char* greenString = "[55ff55]";
    static constexpr const char* redString = "[ff5555]";
    static constexpr const char* finishString = "[-]";

    engine::Ref<engine::UILabel> fireLabelCount, airLabelCount, waterLabelCount, earthLabel, noneLabel;
    engine::Ref<engine::UILabel> titleLabel, bonusLabel;
    std::vector<engine::Ref<engine::UILabel>> valueList;
    std::vector<engine::Ref<engine::UISprite>> borderSpriteList; // by ElementType value

    void InitData(const Element* element, int fireElementCount, int airElementCount, int waterElementCount,
                  int earthElementCount);
    // The bonus line of an element, as the panel shows it after "element/element_bonus".
    static std::string BonusText(const Element& element);

    void Show() override;
    void Hide() override;

    template <class V> void Fields(V& v) {
        v("fireLabelCount", fireLabelCount);
        v("airLabelCount", airLabelCount);
        v("waterLabelCount", waterLabelCount);
        v("earthLabel", earthLabel);
        v("noneLabel", noneLabel);
        v("titleLabel", titleLabel);
        v("bonusLabel", bonusLabel);
        v("valueList", valueList);
        v("borderSpriteList", borderSpriteList);
    }
};

} // namespace game
