#pragma once
// The configure screen of one prototype: its basis, element and five module
// slots, and three sub-panels (basis upgrades, element choice, module slot),
// one open at a time. Every change is an event to the prototype store and the
// inventory, which apply and save it. It also carries a hidden element-
// sequence code that grants a one-time gift per code.
#include <array>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/Generic.h"
#include "core/ResourceOrigin.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/util/EnumNames.h"
#include "modules/ModuleHooks.h"

namespace game {

class ModuleItemView;
class ModulePanel;
class Prototype;
class SelectElementView;
class UpgradePanel;

enum class THO_SELECT { BASIS = 0, MODULE = 1, ELEMENT = 2 };
// The argument of "window_open".
enum class WindowType { ELEMENT = 0, MODULE_PICK = 1, UPGRADE = 2, NONE = 3 };

class PrototypeConfigure : public engine::Component {
public:
    static constexpr const char* HelpKey = "help_is_show";
    static constexpr const char* CodeKeyPrefix = "GetCode_";

    Prototype* prototype = nullptr;
    engine::Ref<engine::GameObject> helpObject;
    THO_SELECT select = THO_SELECT::MODULE;
    std::string selectBaseTexture = "tuw_basis_active_frame";
    std::string deSelectBaseTexture = "tuw_basis_inactive_frame";
    engine::Ref<engine::UISprite> selectBasisBorder;
    engine::Ref<engine::GameObject> selectBasisLine;
    engine::Ref<engine::UILabel> basisNameLabel;
    engine::Ref<engine::UISprite> basisSprite;
    engine::Ref<UpgradePanel> upgradePanel;
    engine::Ref<SelectElementView> selectElementView;
    engine::Ref<ModulePanel> modulePanel;
    std::vector<engine::Ref<ModuleItemView>> listModules;
    std::vector<engine::Ref<engine::GameObject>> selectModuleLines;
    ModuleItemView* saveItem = nullptr;
    std::vector<ModuleRelation> list;
    ModuleSet prototypes;
    int tempIndex = -1;
    engine::Ref<engine::GameObject> SelectElementLine;
    engine::Ref<engine::UISprite> selectElementSprite;
    std::vector<engine::Ref<engine::UISprite>> elementSprite;
    std::array<std::vector<Element*>, 3> elements;
    std::array<std::vector<ElementType>, 3> elementsCode;
    std::array<int, 3> goldList{1000, 5000, 10000};
    std::array<int, 3> crystalList{100, 500, 1000};

    PrototypeConfigure();

    void ShowPrototypePanel(Prototype* prototype, int index);
    void HidePanel();
    void ClosePrototypeConfigure();
    void BasisClick();
    void OnElementClick();
    void OnModePositionClick(ModuleItemView* view);
    void SetElement(Element* element);
    // Bound to the element buttons: the registry's element of the named type.
    void SetElementByType(const std::string& typeName);
    void InfoClick();
    void HideHelpPanel();
    void CloseElementPanelClick() {}
    void SelectDopModule(ModuleItemView* view);
    void SelectModule(int i);
    void BuyModule();
    void OnAddGold(int amount, ResourceOrigin origin);
    void HideAll();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("helpObject", helpObject);
        v("selectBasisBorder", selectBasisBorder);
        v("selectBasisLine", selectBasisLine);
        v("basisNameLabel", basisNameLabel);
        v("basisSprite", basisSprite);
        v("upgradePanel", upgradePanel);
        v("selectElementView", selectElementView);
        v("modulePanel", modulePanel);
        v("listModules", listModules);
        v("selectModuleLines", selectModuleLines);
        v("SelectElementLine", SelectElementLine);
        v("selectElementSprite", selectElementSprite);
        v("elementSprite", elementSprite);
    }

private:
    void DeselectAll();
    void FillElementPanel();
    void TintElement();
    void CheckBreakCode(Element* element);
    void TakeGift(int n);
    void Subscribe(bool add);
    bool subscribed_ = false;
    bool created_ = false;
};

} // namespace game

template <> struct engine::EnumNames<game::WindowType> {
    using E = game::WindowType;
    static constexpr engine::EnumName<E> values[] = {
        {E::ELEMENT, "ELEMENT"}, {E::MODULE_PICK, "MODULE_PICK"}, {E::UPGRADE, "UPGRADE"}, {E::NONE, "NONE"}};
};
