#pragma once
// The skills panel: choose the one battle skill to take into battle, see its
// level and its values now and at the next level, and raise its level with
// gold. A skill stays locked until enough missions are completed.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/PanelView.h"

namespace game {

class SkillConfigure : public PanelView {
public:
    engine::Ref<engine::UILabel> titleLabel;
    engine::Ref<engine::UILabel> levelLabel;
    engine::Ref<engine::UILabel> descriptionLabel;
    engine::Ref<engine::UILabel> nextTitleLabel;
    engine::Ref<engine::UILabel> nextDescriptionLabel;
    engine::Ref<engine::UILabel> costlabel;
    engine::Ref<engine::UISprite> buttonUpp;
    engine::Ref<engine::UISprite> moneySprite;
    // The main menu's icon of the chosen skill.
    engine::Ref<engine::UISprite> activSkillSprite;
    engine::Ref<engine::GameObject> descPanel;
    engine::Ref<engine::UISprite> ddSprite;
    engine::Ref<engine::UISprite> sSprite;
    engine::Ref<engine::UISprite> eSprite;
    // The three highlights, by skill type.
    std::vector<engine::Ref<engine::GameObject>> list;

    SkillType activType = SkillType::DubleDame;
    int cost = 0;
    std::string patern = "%(.*)%";

    // Every "%...%" of `text` replaced by `number` in the locale's general format.
    std::string ReplacePlaceholder(const std::string& text, float number) const;

    void Show() override;
    void Hide() override;
    void HideWithoutSaving();
    void DDClick() { SkillClick(SkillType::DubleDame); }
    void StunClick() { SkillClick(SkillType::Stun); }
    void EnergyClick() { SkillClick(SkillType::Energy); }
    void UpgradeButtonClick();
    void UseClick();
    // Views a skill; a locked one changes nothing.
    void Init(SkillType type);

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("titleLabel", titleLabel);
        v("levelLabel", levelLabel);
        v("descriptionLabel", descriptionLabel);
        v("nextTitleLabel", nextTitleLabel);
        v("nextDescriptionLabel", nextDescriptionLabel);
        v("costlabel", costlabel);
        v("buttonUpp", buttonUpp);
        v("moneySprite", moneySprite);
        v("activSkillSprite", activSkillSprite);
        v("descPanel", descPanel);
        v("ddSprite", ddSprite);
        v("sSprite", sSprite);
        v("eSprite", eSprite);
        v("list", list);
    }

private:
    void SkillClick(SkillType type);
    bool created_ = false;
};

} // namespace game
