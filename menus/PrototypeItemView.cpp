/*
 * Redraws one row of the prototype list and turns a tap on it into messages. Init stores the slot
 * number and the prototype pointer, then derives the sprites, glow colour, title and module slots
 * from them, so it has to run again after the prototype changes. The element and block queries
 * read the stored pointer and accept null, so Init sets it before using them. OnClick sends on
 * what the last Init stored.
 */
#include "menus/PrototypeItemView.h"

#include <string>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "menus/PrototypeConfigure.h"
#include "modules/Prototype.h"

namespace game {

namespace {
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
const char* GlowSuffix(ElementType t) {
    switch (t) {
    case ElementType::Air: return "air";
    case ElementType::Fire: return "fire";
    case ElementType::Water: return "water";
    case ElementType::Earth: return "earth";
    default: return "none";
    }
}
} // namespace

ElementType PrototypeItemView::GetElementType() const {
    return prototype && prototype->MyElement ? prototype->MyElement->EType : ElementType::None;
}

bool PrototypeItemView::IsBlock() const { return !prototype || !prototype->MyBasis; }

void PrototypeItemView::Init(PrototypeScene* scene, int i, Prototype* p) {
    prototypeScene = scene;
    index = i;
    prototype = p;
    if (engine::UISprite* s = baseSprite.get()) s->spriteName = MyAssetStaticManager::GetSpriteName(p);
    if (engine::UILabel* l = titleLabel.get()) l->text.clear();
    static const char* const names[] = {"stw_left_up_glow_", "stw_under_tower_name_glow_", "stw_right_glow_",
                                        "stw_left_down_glow_"};
    for (size_t k = 0; k < elementSprites.size(); ++k) {
        engine::UISprite* s = elementSprites[k].get();
        if (!s) continue;
        s->gameObject()->SetActive(!IsBlock());
        // Four glow names exist, so a further sprite keeps its own name and takes just the tint;
        // for a Fire prototype, sprite 2 becomes stw_right_glow_fire.
        if (k < 4) s->spriteName = std::string(names[k]) + GlowSuffix(GetElementType());
        s->color = MyAssetStaticManager::GetEmmisionTowerColor(GetElementType());
    }
    for (size_t k = 0; k < modolesView.size(); ++k) {
        ModuleItemView* v = modolesView[k].get();
        if (!v) continue;
        // MyModes may be shorter than the row's slots; a slot past its end gets null and is drawn
        // unselected.
        ModulePrototype* m = p && k < p->MyModes.size() ? p->MyModes[k] : nullptr;
        v->InitModule(m, static_cast<int>(k), i);
        v->SetSelect(m != nullptr);
        // A tap on a row's slot opens the row's prototype like the rest of the row.
        v->moduleItemClick = [this](ModuleItemView*) { OnClick(); };
    }
    if (engine::UILabel* l = titleLabel.get()) l->text = p && p->MyBasis ? MyAssetStaticManager::GetTitleBasis(p->MyBasis) : "";
}

void PrototypeItemView::OnClick() {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("button"), 0.2f, kQuiet);
    Messenger<WindowType, bool>::Broadcast(GameEvents::WindowOpened, WindowType::UPGRADE, true, kQuiet);
    // The index goes along because the prototype may be null, and the pointer alone could not tell
    // which slot was tapped.
    Messenger<Prototype*, int>::Broadcast(GameEvents::SelectPrototype, prototype, index, kQuiet);
}

} // namespace game
