/*
 * Lets other code ask, through static readers and without an instance, how far the player has come
 * in the workshop, while one component in the scene shows the bubbles. The four target references
 * come from content; the four hide operations exist only at run time, one for each target, so a
 * bubble can be taken down later. The private handlers match the events of the workshop: a panel
 * switched, a prototype closed, a module added or used, an element removed, an upgrade added.
 */
#pragma once
// The workshop hints: which bubbles the prototype list and the prototype
// configure screen show, decided by stored flags that the player's first
// element, upgrade and module each set for good.
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "menus/PanelView.h"
#include "menus/TutorialPresenter.h"

namespace engine {
class GameObject;
}

namespace game {

class Element;
class ModulePrototype;
class Prototype;
class Upgrade;

class MenuTutorial : public engine::Component {
public:
    // These strings are the storage keys themselves. Changing one makes an existing player's flag
    // unreadable, so hints already finished would count as not yet shown.
    static constexpr const char* FirstTimeInMenuKey = "FirstTimeInMenu";
    static constexpr const char* ShowedElementKey = "SHOWED_ELEMENT";
    static constexpr const char* ShowedUpgradeKey = "SHOWED_UPGRADE";
    static constexpr const char* ShowedModuleKey = "SHOWED_MODULE";
    static constexpr const char* HasModesKey = "HAS_MODES";
    static constexpr const char* ShowedBasisKey = "SHOWED_BASIS";
    static constexpr const char* HasElementKey = "HAS_ELEMENT";

    // What the hints point at.
    engine::Ref<engine::GameObject> BasisTooltip;
    engine::Ref<engine::GameObject> ElementTooltip;
    engine::Ref<engine::GameObject> UpgradeToolTip;
    engine::Ref<engine::GameObject> ModuleTooltip;

    // The hide operations of the bubbles shown now.
    TutorialPresenter::HideOperation HideBasisTooltip;
    TutorialPresenter::HideOperation HideElementTooltip;
    TutorialPresenter::HideOperation HideUpgradeTooltip;
    TutorialPresenter::HideOperation HideModuleTooltip;

    // True once the flag is set, although the key's name reads like the opposite.
    static bool HasBeenInPrototypePanel() { return Flag(FirstTimeInMenuKey); }
    static bool ShowedElement() { return Flag(ShowedElementKey); }
    static bool ShowedUpgrade() { return Flag(ShowedUpgradeKey); }
    static bool ShowedModule() { return Flag(ShowedModuleKey); }
    static bool HasModes() { return Flag(HasModesKey); }
    static bool ShowedBasis() { return Flag(ShowedBasisKey); }
    static bool HasElement() { return Flag(HasElementKey); }

    void Start() override;
    void OnDestroy() override;

    // The name strings must keep their exact spelling, including the capital T in UpgradeToolTip.
    template <class V> void Fields(V& v) {
        v("BasisTooltip", BasisTooltip);
        v("ElementTooltip", ElementTooltip);
        v("UpgradeToolTip", UpgradeToolTip);
        v("ModuleTooltip", ModuleTooltip);
    }

private:
    static bool Flag(const char* key);
    static void SetFlag(const char* key);

    void SwitchPanel(PANEL_TYPE type);
    void ClosePrototype();
    void AddModule(ModulePrototype* module);
    void UseModule(ModulePrototype* module);
    void RemoveElement(Element* element);
    void AddUpgrade(Prototype* prototype, Upgrade* upgrade);

    void HideAll();
    bool BasisHintDue() const;
    void ShowBasisHint();
    TutorialPresenter::HideOperation Bubble(engine::GameObject* at, const std::string& key);
    // Static and given a Ref instead of using this, so the routine can check after a wait whether
    // the component still exists.
    static engine::Routine PromptFirstModule(engine::Ref<MenuTutorial> self);

    void Subscribe(bool add);
    bool subscribed_ = false;
};

} // namespace game
