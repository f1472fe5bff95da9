#pragma once
// The module shop: every level-1 module as a grid of cells, locked classes
// with a lock; a buy window with the selected module's texts, price and
// relations. Buying asks for confirmation, and the module is given only after
// its crystals have been taken.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/PanelView.h"

namespace game {

class ModulePrototype;
class ModRelationshipsVisual;

// One cell of the shop's grid.
class ShopModuleItem : public engine::Component, public engine::IUIEventHandler {
public:
    engine::Ref<engine::UISprite> mainSprite;
    engine::Ref<engine::UISprite> borderSprite;
    std::function<void(ModulePrototype*)> ModuleClick;
    ModulePrototype* modulePrototype = nullptr;

    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("mainSprite", mainSprite);
        v("borderSprite", borderSprite);
    }
};

class ModuleShopPanel : public PanelView {
public:
    int saveCrystal = 0;
    engine::Ref<ShopModuleItem> shopModuleItemPrefab;
    engine::Ref<engine::UIGrid> moduleGrid;
    std::vector<ModulePrototype*> modules;
    std::vector<engine::Ref<ShopModuleItem>> shopItems;
    engine::Ref<engine::GameObject> shopModulePanel;
    engine::Ref<engine::UILabel> titleLabel, descriptionLabel, additionalDescriptionLabel, costLabel;
    engine::Ref<engine::UISprite> buyButton;
    engine::Ref<engine::UISprite> buyCrystalSprite;
    engine::Ref<ModRelationshipsVisual> mrv;
    ModulePrototype* saveModule = nullptr;

    void InitModules();
    void ShowBuyModuleWindow(ModulePrototype* module);
    void CrystalUpdate(int crystals);
    void BuyModuleClick();
    void ConfirmeAction();
    void CloseButtonClick();
    // The workshop's shop button.
    void OpenClick();
    void RefreshModules();

    void Show() override;
    void Hide() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("shopModuleItemPrefab", shopModuleItemPrefab);
        v("moduleGrid", moduleGrid);
        v("shopModulePanel", shopModulePanel);
        v("titleLabel", titleLabel);
        v("descriptionLabel", descriptionLabel);
        v("additionalDescriptionLabel", additionalDescriptionLabel);
        v("costLabel", costLabel);
        v("buyButton", buyButton);
        v("buyCrystalSprite", buyCrystalSprite);
        v("mrv", mrv);
    }

private:
    void ClearCells();
    bool subscribed_ = false;
    bool created_ = false;
    bool built_ = false;
};

} // namespace game
