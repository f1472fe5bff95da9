/*
 * Runs the panel that configures one prototype: its basis upgrades, its element and its modules.
 * SelectPrototype opens it on the basis view, and each click handler first clears everything
 * through HideAll, then shows its own part and records it in select. BuyModule and OnAddGold use
 * select to replay the current click and so refresh the view. Element choices also feed hidden
 * codes that pay out a gift. Inventory changes go out as events, and the element is changed only
 * after the inventory count proves the removal.
 */
#include "menus/PrototypeConfigure.h"

#include <functional>

#include "core/DataAssetDatabase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "modules/Mirror.h"
#include "modules/Prototype.h"
#include "menus/ModuleItemView.h"
#include "menus/ModulePanel.h"
#include "menus/PanelView.h"
#include "menus/SelectElementView.h"
#include "menus/UpgradePanel.h"

namespace game {

namespace {
// Passed with every broadcast in this panel, so that an event with no listener is accepted.
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
using E = ElementType;

void Sound(const char* name) {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string(name), 0.2f, kQuiet);
}
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// Treats a missing element as None, so callers can compare types without a null test.
ElementType TypeOf(const Element* e) { return e ? e->EType : ElementType::None; }
} // namespace

PrototypeConfigure::PrototypeConfigure() {
    // The three hidden codes: entered as element choices in this order.
    elementsCode[0] = {E::Fire, E::Water, E::Fire, E::Water, E::Air, E::Earth};
    // None is a step of its own here, entered by choosing an element whose type is None. A null
    // element does not match it.
    elementsCode[1] = {E::Earth, E::Earth, E::Air, E::Fire, E::Air, E::Water, E::None};
    elementsCode[2] = {E::Water, E::Air, E::Earth, E::Fire, E::None, E::Fire, E::Earth, E::Air};
}

// The panel hides itself but stays subscribed, which is how SelectPrototype can open it later.
// created_ is set last, so HidePanel reports no screen change before setup is done.
void PrototypeConfigure::Awake() {
    Subscribe(true);
    for (auto& view : listModules)
        if (view) view->moduleItemClick = [this](ModuleItemView* v) { OnModePositionClick(v); };
    gameObject()->SetActive(false);
    created_ = true;
}

void PrototypeConfigure::OnDestroy() {
    if (subscribed_) Subscribe(false);
}

// Adding and removing share one method so that the two lists stay in step. A new event belongs in
// both branches.
void PrototypeConfigure::Subscribe(bool add) {
    using MP = Messenger<Prototype*, int>;
    using M0 = Messenger<>;
    using MG = Messenger<int, ResourceOrigin>;
    if (add) {
        MP::AddListener(GameEvents::SelectPrototype, {this, &PrototypeConfigure::ShowPrototypePanel});
        M0::AddListener(GameEvents::Close_TowerWindow, {this, &PrototypeConfigure::HidePanel});
        M0::AddListener(GameEvents::BuyModule, {this, &PrototypeConfigure::BuyModule});
        MG::AddListener(GameEvents::AddGold, {this, &PrototypeConfigure::OnAddGold});
    } else {
        MP::RemoveListener(GameEvents::SelectPrototype, {this, &PrototypeConfigure::ShowPrototypePanel});
        M0::RemoveListener(GameEvents::Close_TowerWindow, {this, &PrototypeConfigure::HidePanel});
        M0::RemoveListener(GameEvents::BuyModule, {this, &PrototypeConfigure::BuyModule});
        MG::RemoveListener(GameEvents::AddGold, {this, &PrototypeConfigure::OnAddGold});
    }
    subscribed_ = add;
}

// The prototype is remembered even when it is null or has no basis, but then the panel is left as
// it was.
void PrototypeConfigure::ShowPrototypePanel(Prototype* p, int index) {
    prototype = p;
    if (!p || !p->MyBasis) return;
    if (engine::UILabel* l = basisNameLabel.get()) l->text = MyAssetStaticManager::GetTitleBasis(p->MyBasis);
    FirebaseInit::SetScreen("TowerConfigureScreen");
    gameObject()->SetActive(true);
    // Views beyond the end of MyModes receive a null module, so nothing of the previously shown
    // prototype remains in them.
    for (size_t k = 0; k < listModules.size(); ++k) {
        ModulePrototype* m = k < p->MyModes.size() ? p->MyModes[k] : nullptr;
        if (ModuleItemView* v = listModules[k].get()) v->InitModule(m, static_cast<int>(k), index);
    }
    if (engine::UISprite* s = basisSprite.get()) s->spriteName = MyAssetStaticManager::GetSpriteName(p);
    TintElement();
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::UPGRADE, kQuiet);
    // Resets whatever was selected for the previous prototype. It comes after InitModule because
    // the reset walks the module views.
    BasisClick();
    // The help is shown at each opening until HideHelpPanel stores 1.
    const bool help = engine::Settings::Current().GetInt(HelpKey, 0) == 0;
    SetShown(helpObject.get(), help);
}

void PrototypeConfigure::HideHelpPanel() {
    SetShown(helpObject.get(), false);
    engine::Settings::Current().SetInt(HelpKey, 1);
}

// The close event can arrive while the panel is already hidden. The active state is therefore read
// before it is switched off, and the screen change is reported only for a visible panel.
void PrototypeConfigure::HidePanel() {
    if (gameObject()->activeSelf() && created_) FirebaseInit::SetScreen("PrototypesScreen");
    HideAll();
    gameObject()->SetActive(false);
}

// Closes through the event instead of calling HidePanel, so that other listeners of the event hear
// of it as well. This panel is reached through its own subscription.
void PrototypeConfigure::ClosePrototypeConfigure() {
    Messenger<>::Broadcast(GameEvents::Close_TowerWindow, kQuiet);
}

void PrototypeConfigure::TintElement() {
    const engine::Color c = MyAssetStaticManager::GetEmmisionTowerColor(TypeOf(prototype ? prototype->MyElement : nullptr));
    for (auto& s : elementSprite)
        if (s) s->color = c;
}

void PrototypeConfigure::DeselectAll() {
    if (engine::UISprite* s = selectElementSprite.get()) s->color = engine::Color(1, 1, 1, 1);
    if (engine::UISprite* b = selectBasisBorder.get()) b->spriteName = deSelectBaseTexture;
    SetShown(selectBasisLine.get(), false);
    SetShown(SelectElementLine.get(), false);
    if (engine::UISprite* s = selectElementSprite.get()) s->spriteName = "tuw_element_inactive_frame";
    if (SelectElementView* v = selectElementView.get()) v->Hide();
    // -1 selects no module, but the call still sets select to MODULE. Callers must therefore
    // assign their own select value after the reset.
    SelectModule(-1);
    for (auto& v : listModules)
        if (v) v->SetSelect(false);
}

void PrototypeConfigure::HideAll() {
    DeselectAll();
    if (ModulePanel* m = modulePanel.get()) m->Hide();
    if (UpgradePanel* u = upgradePanel.get()) u->Hide();
}

// The upgrades are filled in before HideAll and shown after it, since HideAll hides the upgrade
// panel. select comes last because the reset overwrites it.
void PrototypeConfigure::BasisClick() {
    Messenger<WindowType, bool>::Broadcast(GameEvents::WindowOpened, WindowType::UPGRADE, true, kQuiet);
    if (UpgradePanel* u = upgradePanel.get()) u->UpdateUpgrades(prototype);
    HideAll();
    if (UpgradePanel* u = upgradePanel.get()) u->Show();
    if (engine::UISprite* b = selectBasisBorder.get()) b->spriteName = selectBaseTexture;
    SetShown(selectBasisLine.get(), true);
    select = THO_SELECT::BASIS;
}

// Called on opening the element view and again after a change, so that the four counts follow the
// inventory.
void PrototypeConfigure::FillElementPanel() {
    SelectElementView* v = selectElementView.get();
    InventoryHolder* inv = InventoryHolder::Link.get();
    if (!v || !inv) return;
    v->InitData(prototype ? prototype->MyElement : nullptr, inv->GetElementCountByType(E::Fire),
                inv->GetElementCountByType(E::Air), inv->GetElementCountByType(E::Water),
                inv->GetElementCountByType(E::Earth));
}

void PrototypeConfigure::OnElementClick() {
    HideAll();
    SetShown(SelectElementLine.get(), true);
    if (engine::UISprite* s = selectElementSprite.get()) s->spriteName = "tuw_element_active_frame";
    if (SelectElementView* v = selectElementView.get()) v->Show();
    FillElementPanel();
    select = THO_SELECT::ELEMENT;
}

// The view is kept in saveItem so that BuyModule can repeat this click. SelectModule has to follow
// HideAll, which clears the selection.
void PrototypeConfigure::OnModePositionClick(ModuleItemView* view) {
    saveItem = view;
    HideAll();
    if (view) SelectModule(view->moduleIndex);
    if (ModulePanel* m = modulePanel.get()) {
        m->Show();
        m->SelectModule(view);
    }
    select = THO_SELECT::MODULE;
}

void PrototypeConfigure::BuyModule() {
    // The events still arrive while the panel is hidden. Without this test the replayed click
    // would send its events and show its parts inside a closed panel.
    if (!gameObject()->activeInHierarchy()) return;
    switch (select) {
    case THO_SELECT::BASIS: BasisClick(); break;
    case THO_SELECT::MODULE: OnModePositionClick(saveItem); break;
    case THO_SELECT::ELEMENT: OnElementClick(); break;
    }
}

// The amount and origin do not matter here: a change in gold refreshes the current view just as a
// purchase does.
void PrototypeConfigure::OnAddGold(int, ResourceOrigin) { BuyModule(); }

// Lights the line of slot i and marks the modules that combine with the one in it, while -1 only
// clears. tempIndex keeps the slot for InfoClick.
void PrototypeConfigure::SelectModule(int i) {
    select = THO_SELECT::MODULE;
    for (auto& line : selectModuleLines) SetShown(line.get(), false);
    list.clear();
    prototypes.clear();
    tempIndex = i;
    ModulePrototype* own = nullptr;
    if (i != -1) {
        if (i >= 0 && static_cast<size_t>(i) < selectModuleLines.size()) SetShown(selectModuleLines[i].get(), true);
        // Empty slots are left out, so positions in prototypes can differ from slot numbers.
        for (auto& v : listModules)
            if (v && v->module) prototypes.push_back(v->module);
        if (i >= 0 && static_cast<size_t>(i) < listModules.size() && listModules[i]) own = listModules[i]->module;
        if (own) list = MyAssetStaticManager::GetModuleCompound(own, prototypes);
    }
    for (size_t j = 0; j < listModules.size(); ++j) {
        ModuleItemView* v = listModules[j].get();
        if (!v || static_cast<int>(j) == i) continue;
        v->SetSelect(false);
        if (!v->module) continue;
        const std::type_index cls(typeid(*v->module));
        // Each entry marks one slot and is then used up. With a single entry for a class that sits
        // in slots 1 and 3, slot 1 is marked and slot 3 stays plain. The break is needed because
        // erase invalidates the iterator.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->Second == cls) {
                v->SetCompound(it->Third);
                list.erase(it);
                break;
            }
    }
}

// Moves only the selection and the compound marks. Unlike OnModePositionClick, it does not reset
// the panel or open the module panel.
void PrototypeConfigure::SelectDopModule(ModuleItemView* view) {
    if (view) SelectModule(view->moduleIndex);
}

void PrototypeConfigure::InfoClick() {
    if (tempIndex == -1 || static_cast<size_t>(tempIndex) >= listModules.size() || !listModules[tempIndex]) return;
    ModulePrototype* selected = listModules[tempIndex]->module;
    if (!selected) return;
    ModuleSet collected;
    // Counts the gaps before the selected slot, to turn a slot number into a position in
    // collected. With slots A, empty, B and slot 2 selected there is one gap, so the position is 2
    // - 1 = 1, where B is.
    int emptyBefore = 0;
    for (size_t k = 0; k < listModules.size(); ++k) {
        ModulePrototype* m = listModules[k] ? listModules[k]->module : nullptr;
        if (m) collected.push_back(m);
        else if (static_cast<int>(k) < tempIndex) ++emptyBefore;
    }
    const std::string cls = selected->SpriteName();
    std::string text;
    // Modules of one kind share a sprite name, so the first match supplies the text while the
    // position passed is still that of the selected slot.
    for (ModulePrototype* m : collected)
        if (m->SpriteName() == cls) {
            text = MyAssetStaticManager::GetModuleCompoundString(m, collected, tempIndex - emptyBefore);
            break;
        }
    // same counts modules of the selected kind, and mirrors counts the mirrors that copy that
    // kind. For A, A and a mirror copying an A, selecting A gives 2 and 1. Selecting the mirror
    // itself gives 1 and 0.
    int same = 0, mirrors = 0;
    if (cls == "Mirror") {
        same = 1;
    } else {
        for (size_t k = 0; k < collected.size(); ++k) {
            if (collected[k]->SpriteName() == cls) ++same;
            if (collected[k]->SpriteName() != "Mirror") continue;
            const int copied = Mirror::GetMirrorValue(collected, static_cast<int>(k));
            // The value is used as a position in collected, and one outside the list means the
            // mirror is not counted.
            if (copied >= 0 && static_cast<size_t>(copied) < collected.size() && collected[copied]->SpriteName() == cls) ++mirrors;
        }
    }
    Messenger<std::string, int, int>::Broadcast(GameEvents::ShowIteractionWindow, text, same, mirrors, kQuiet);
}

// An unknown name becomes a null element. SetElement then changes nothing on the prototype, but
// the code entries start over.
void PrototypeConfigure::SetElementByType(const std::string& typeName) {
    const auto type = engine::FromName<ElementType>(typeName);
    SetElement(type ? DataAssetDatabase::GetElementS(*type) : nullptr);
}

void PrototypeConfigure::SetElement(Element* element) {
    // Runs before the other tests, so a choice counts towards the codes even when it is refused
    // for lack of stock.
    CheckBreakCode(element);
    if (!prototype || !element) return;
    Element* current = prototype->MyElement;
    const std::string basisName = prototype->MyBasis ? FirebaseInit::GetBasisBeautifulName(prototype->MyBasis->Name) : "";
    FirebaseInit::ChangeElement(basisName, std::string(engine::ToName(TypeOf(current))),
                                std::string(engine::ToName(element->EType)));
    InventoryHolder* inv = InventoryHolder::Link.get();
    const ElementType chosen = element->EType;
    // Refuses an element that is out of stock or already fitted. None needs no stock and passes.
    // The block below relies on this test for inv being non-null.
    if (chosen != E::None && (!inv || inv->GetElementCountByType(chosen) < 1 || TypeOf(current) == chosen)) {
        Sound("bubble_red_tap");
        return;
    }
    if (chosen != E::None) {
        // The removal is done by a listener during the broadcast, so the count is read on both
        // sides of it: 3 must become 2. If nobody removes the element, the change is refused.
        const int before = inv->GetElementCountByType(chosen);
        Messenger<Element*>::Broadcast(GameEvents::RemoveElementInInventory, element, kQuiet);
        // Never given for free: the element must have left the inventory.
        if (inv->GetElementCountByType(chosen) != before - 1) {
            Sound("bubble_red_tap");
            return;
        }
    }
    // The former element goes back only after the new one has left the inventory, so a refused
    // change returns nothing.
    if (current && current->EType != E::None) Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, current, kQuiet);
    // Sent before the assignment: listeners get the new element as the argument and can still read
    // the former one from the prototype.
    Messenger<Prototype*, Element*>::Broadcast(GameEvents::ElementInPrototypeUpdated, prototype, element, kQuiet);
    prototype->MyElement = element;
    Sound("button");
    FillElementPanel();
    TintElement();
}

// Each code keeps its own history and compares it as a prefix. A wrong choice clears that history
// and is not kept as a new start: for the first code, Fire then Fire leaves nothing, and the entry
// must begin again with another Fire.
void PrototypeConfigure::CheckBreakCode(Element* element) {
    for (int n = 0; n < 3; ++n) {
        auto& history = elements[n];
        const auto& code = elementsCode[n];
        history.push_back(element);
        bool matches = true;
        for (size_t k = 0; k < history.size() && k < code.size(); ++k)
            if (!history[k] || history[k]->EType != code[k]) matches = false;
        if (history.size() > code.size() || !matches) history.clear();
        else if (history.size() == code.size()) {
            history.clear();
            TakeGift(n);
        }
    }
}

void PrototypeConfigure::TakeGift(int n) {
    engine::Settings& store = engine::Settings::Current();
    const std::string key = CodeKeyPrefix + std::to_string(n);
    // Each code pays once, remembered under the prefix and its number. Entering it again has no
    // effect.
    if (store.GetInt(key, 0) == 1) return;
    Messenger<std::function<void()>, std::string>::Broadcast(GameEvents::ShowConfirmWindow, std::function<void()>(),
                                                             engine::Localization::Get("cheat_activated"), kQuiet);
    store.SetInt(key, 1);
    // This panel listens to AddGold as well, so paying the gift also replays the current view
    // through OnAddGold.
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, goldList[n], ResourceOrigin::Earned, kQuiet);
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, crystalList[n], ResourceOrigin::Earned, kQuiet);
    FirebaseInit::EarnCurrency(crystalList[n], goldList[n], "CheatOrigin");
    for (ElementType t : {E::Air, E::Water, E::Fire, E::Earth})
        Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, DataAssetDatabase::GetElementS(t), kQuiet);
}

} // namespace game
