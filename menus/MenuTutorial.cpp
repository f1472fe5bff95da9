/*
 * Shows hint bubbles in the menu until the player has used an element, an upgrade and a module.
 * Messages drive it: panel switches and the closing of the tower window redraw the bubbles, while
 * the use of an item just sets a stored flag that later redraws look at. Each bubble leaves behind
 * a hide operation, kept in a member, and HideAll runs them before new bubbles replace them. The
 * first module gained also brings up a window that leads to the prototype list.
 */
#include "menus/MenuTutorial.h"

#include "core/Element.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/Upgrade.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "menus/ConfirmWindow.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"

namespace game {

// A key never stored reads as 0, so its hint still counts as not done.
bool MenuTutorial::Flag(const char* key) { return engine::Settings::Current().GetInt(key, 0) == 1; }

void MenuTutorial::SetFlag(const char* key) { engine::Settings::Current().SetInt(key, 1); }

void MenuTutorial::Start() { Subscribe(true); }

void MenuTutorial::OnDestroy() {
    // Listeners go first, then the bubbles, so none is left on screen without its owner.
    Subscribe(false);
    HideAll();
}

void MenuTutorial::Subscribe(bool add) {
    // Makes repeated calls harmless: no double registration, and nothing is removed if Start never
    // ran. The two branches below must list the same six pairs.
    if (add == subscribed_) return;
    subscribed_ = add;
    using MP = Messenger<PANEL_TYPE>;
    using MM = Messenger<ModulePrototype*>;
    using ME = Messenger<Element*>;
    using MU = Messenger<Prototype*, Upgrade*>;
    using M0 = Messenger<>;
    if (add) {
        MP::AddListener(GameEvents::SWITCH_PANEL, {this, &MenuTutorial::SwitchPanel});
        MM::AddListener(GameEvents::UseModulePrototype, {this, &MenuTutorial::UseModule});
        ME::AddListener(GameEvents::RemoveElementInInventory, {this, &MenuTutorial::RemoveElement});
        MM::AddListener(GameEvents::AddModulePrototype, {this, &MenuTutorial::AddModule});
        MU::AddListener(GameEvents::AddUpgradeToPrototype, {this, &MenuTutorial::AddUpgrade});
        M0::AddListener(GameEvents::Close_TowerWindow, {this, &MenuTutorial::ClosePrototype});
    } else {
        MP::RemoveListener(GameEvents::SWITCH_PANEL, {this, &MenuTutorial::SwitchPanel});
        MM::RemoveListener(GameEvents::UseModulePrototype, {this, &MenuTutorial::UseModule});
        ME::RemoveListener(GameEvents::RemoveElementInInventory, {this, &MenuTutorial::RemoveElement});
        MM::RemoveListener(GameEvents::AddModulePrototype, {this, &MenuTutorial::AddModule});
        MU::RemoveListener(GameEvents::AddUpgradeToPrototype, {this, &MenuTutorial::AddUpgrade});
        M0::RemoveListener(GameEvents::Close_TowerWindow, {this, &MenuTutorial::ClosePrototype});
    }
}

// Hands over all four operations whether or not their bubbles were shown.
void MenuTutorial::HideAll() {
    RunHide(HideBasisTooltip);
    RunHide(HideElementTooltip);
    RunHide(HideUpgradeTooltip);
    RunHide(HideModuleTooltip);
}

TutorialPresenter::HideOperation MenuTutorial::Bubble(engine::GameObject* at, const std::string& key) {
    TutorialPresenter* presenter = TutorialPresenter::Link.get();
    // Without a presenter the caller stores an empty operation.
    if (!presenter) return nullptr;
    return presenter->ShowTooltip(engine::UIPivot::Bottom, at, engine::Localization::Get(key), 30, true,
                                  engine::Camera::kUILayer);
}

// One missing step is enough: with element and upgrade done but no module used, the hint still
// shows.
bool MenuTutorial::BasisHintDue() const { return !ShowedElement() || !ShowedUpgrade() || !ShowedModule(); }

// Overwrites the stored operation, so both callers run HideAll first; otherwise an open bubble
// could no longer be hidden.
void MenuTutorial::ShowBasisHint() {
    HideBasisTooltip = Bubble(BasisTooltip.get(), "tooltip/tooltip_element_modes_and_ups");
}

void MenuTutorial::SwitchPanel(PANEL_TYPE type) {
    HideAll();
    switch (type) {
    case PANEL_TYPE::UPGRADE: {
        InventoryHolder* inventory = InventoryHolder::Link.get();
        // The element hint waits until the inventory holds an element, as there is nothing to
        // place before that.
        if (!ShowedElement() && inventory && !inventory->inventoryElements.empty())
            HideElementTooltip = Bubble(ElementTooltip.get(), "tooltip/tooltip_upgrade_basis");
        if (!ShowedUpgrade()) HideUpgradeTooltip = Bubble(UpgradeToolTip.get(), "tooltip/tooltip_upgrade_one_basis");
        // The text depends on whether a module was ever gained: how to use one, or that one is
        // still to be had.
        if (!ShowedModule())
            HideModuleTooltip = Bubble(ModuleTooltip.get(),
                                       HasModes() ? "tooltip/tooltip_module" : "tooltip/tooltip_new_module_if_take_it");
        break;
    }
    case PANEL_TYPE::PROTOTYPE:
        if (BasisHintDue()) {
            ShowBasisHint();
            SetFlag(FirstTimeInMenuKey);
        }
        break;
    case PANEL_TYPE::MISSION: break;
    default: HideAll(); break;
    }
}

void MenuTutorial::ClosePrototype() {
    HideAll();
    if (BasisHintDue()) ShowBasisHint();
}

void MenuTutorial::AddModule(ModulePrototype*) {
    if (!HasModes()) StartRoutine(PromptFirstModule(engine::Ref<MenuTutorial>(this)));
}

engine::Routine MenuTutorial::PromptFirstModule(engine::Ref<MenuTutorial> self) {
    // The prompt waits for the end of the frame. self is held by value in the coroutine, so if the
    // component is destroyed meanwhile the check below ends it quietly.
    co_await engine::EndOfFrame{};
    if (!self) co_return;
    SetFlag(HasModesKey);
    // Captures nothing, so it can run after this component is gone. The broadcast also comes back
    // to SwitchPanel, which shows the basis hint if it is due.
    ConfirmAction toPrototypes = [] {
        Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::PROTOTYPE,
                                         MessengerMode::DONT_REQUIRE_LISTENER);
    };
    Messenger<ConfirmAction, std::string>::Broadcast(GameEvents::ShowConfirmWindow, toPrototypes,
                                                     engine::Localization::Get("tooltip/tooltip_set_module"),
                                                     MessengerMode::DONT_REQUIRE_LISTENER);
}

// This and the two handlers below only record the step; an open bubble stays until the next panel
// switch or window close.
void MenuTutorial::UseModule(ModulePrototype*) { SetFlag(ShowedModuleKey); }

void MenuTutorial::RemoveElement(Element*) { SetFlag(ShowedElementKey); }

void MenuTutorial::AddUpgrade(Prototype*, Upgrade*) { SetFlag(ShowedUpgradeKey); }

} // namespace game
