#pragma once
// The module sub-panel of the configure screen: describes the selected slot's
// module, levels it up for gold and lists the inventory's modules; tapping one
// puts it into the slot and returns the slot's previous module.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/ModuleItemView.h"
#include "menus/PanelView.h"

namespace game {

class ModulePrototype;
class PrototypeConfigure;

class ModulePanel : public PanelView {
public:
    engine::Ref<engine::GameObject> mainModulePanel;
    engine::Ref<engine::UIGrid> gridModule;
    engine::Ref<ModuleInventoryItem> moduleItemPrefab;
    engine::Ref<engine::UILabel> titleLabel, descriptionLabel, shortDescription, dataLabel, LevelLabel;
    engine::Ref<engine::UISprite> buttonLevelUp;
    engine::Ref<engine::UILabel> costLevelUpLabel;
    engine::Ref<engine::UISprite> goldSprite;
    engine::Ref<engine::GameObject> infoButton;
    engine::Ref<PrototypeConfigure> conf;

    ModuleItemView* item = nullptr;
    ModulePrototype* nextLevel = nullptr;
    // The inventory cells of the last fill, the empty cell first when there is one.
    std::vector<engine::Ref<ModuleInventoryItem>> cells;

    // The asset a module levels up to: its own class at the next level, none past level 5.
    static ModulePrototype* NextLevelOf(const ModulePrototype* module);
    // The data text of a module: its advanced description and, unless it changes levels or
    // prices, its share of the tower price.
    static std::string DataText(const ModulePrototype* module);

    void SelectModule(ModuleItemView* item);
    void LevelUpButtonClick();
    void ClearModClick();
    void OnInventoryModuleClick(ModulePrototype* module);
    // Bound to the information button.
    void InfoClick();

    void Show() override;
    void Hide() override;

    template <class V> void Fields(V& v) {
        v("mainModulePanel", mainModulePanel);
        v("gridModule", gridModule);
        v("moduleItemPrefab", moduleItemPrefab);
        v("titleLabel", titleLabel);
        v("descriptionLabel", descriptionLabel);
        v("shortDescription", shortDescription);
        v("dataLabel", dataLabel);
        v("LevelLabel", LevelLabel);
        v("buttonLevelUp", buttonLevelUp);
        v("costLevelUpLabel", costLevelUpLabel);
        v("goldSprite", goldSprite);
        v("infoButton", infoButton);
        v("conf", conf);
    }

private:
    void ClearGrid();
    static engine::Routine RepositionAtEndOfFrame(engine::Ref<engine::UIGrid> grid);
};

} // namespace game
