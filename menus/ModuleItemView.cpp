/*
 * Draws a prototype's module slot and an inventory cell, and passes taps on to the handler set by
 * their owner. A slot changes its module through SetNewModule, which redraws it and then tells the
 * listeners. Selection and relation marks share the slot's frame, and selection wins.
 */
#include "menus/ModuleItemView.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "modules/ModulePrototype.h"

namespace game {

namespace {
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
const engine::Color kPositive(0.33f, 1.0f, 0.33f, 1.0f);
const engine::Color kNegative(1.0f, 0.33f, 0.33f, 1.0f);
} // namespace

void ModuleItemView::InitModule(ModulePrototype* m, int slot, int prototypeIndex) {
    // A new module drops the old relation mark, but the selection and the frame stay as they were.
    if (engine::UISprite* glow = ps.get()) glow->gameObject()->SetActive(false);
    marked_ = false;
    module = m;
    moduleIndex = slot;
    index = prototypeIndex;
    if (engine::UISprite* icon = modeSprite.get()) icon->spriteName = m ? m->SpriteName() : "mod_empty";
}

void ModuleItemView::SetNewModule(ModulePrototype* m) {
    // The slot is updated before the broadcasts, so listeners that look at it find the new module.
    // A null module empties the slot and is broadcast too.
    InitModule(m, moduleIndex, index);
    Messenger<ModulePrototype*>::Broadcast(GameEvents::UseModulePrototype, m, kQuiet);
    Messenger<int, int, ModulePrototype*>::Broadcast(GameEvents::ModuleInPrototypeUpdated, index, moduleIndex, m, kQuiet);
}

// Changes the frame alone: a glow set by SetCompound lasts until the next InitModule.
void ModuleItemView::SetSelect(bool value) {
    isSelect_ = value;
    if (engine::UISprite* frame = borderSprite.get()) frame->spriteName = value ? ActiveFrame : EmptyFrame;
}

void ModuleItemView::SetCompound(bool positive) {
    // The selected slot is the one the relations are measured from, so it keeps its active frame.
    if (isSelect_) return;
    marked_ = true;
    positive_ = positive;
    if (engine::UISprite* glow = ps.get()) {
        glow->color = positive ? kPositive : kNegative;
        glow->gameObject()->SetActive(true);
    }
    if (engine::UISprite* frame = borderSprite.get())
        frame->spriteName = positive ? "positive_mod_frame" : "negative_mod_frame";
}

void ModuleItemView::OnClick() {
    if (moduleItemClick) moduleItemClick(this);
}

void ModuleInventoryItem::Init(ModulePrototype* m, bool select) {
    module = m;
    if (engine::UISprite* frame = borderSprite.get()) frame->spriteName = select ? ModuleItemView::ActiveFrame : ModuleItemView::EmptyFrame;
    if (engine::UILabel* label = levelLabel.get()) label->text = m ? std::to_string(m->level) : "";
    if (engine::UISprite* icon = sprite.get()) icon->spriteName = m ? m->SpriteName() : "mod_out";
    // Overrides the frame chosen above, so select makes no difference to the empty cell.
    if (!m)
        if (engine::UISprite* frame = borderSprite.get()) frame->spriteName = "mod_out";
}

void ModuleInventoryItem::OnClick() {
    if (ModulePrototypeClick) ModulePrototypeClick(module);
}

} // namespace game
