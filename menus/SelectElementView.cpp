/*
 * Fills the element panel: factors, bonus line, frames and owned counts. InitData indexes its
 * arrays by ElementType value, so one number picks the label, the count and the frame of a kind.
 * It writes frames in layers, with later states replacing earlier ones, and BonusText builds the
 * coloured text it shows. Show and Hide switch the object and then announce the change as the
 * ELEMENT window.
 */
#include "menus/SelectElementView.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberFormat.h"
#include "engine/util/EnumNames.h"
#include "menus/PrototypeConfigure.h"

namespace game {

namespace {
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
std::string L(const char* key) { return engine::Localization::Get(key); }
// Turns a fraction into a percent number and opens a colour tag that the caller must close with
// "[-]": 0.25 gives "[55ff55]+25". A negative value brings its own minus sign.
std::string Signed(float v) { return (v > 0 ? "[55ff55]+" : "[ff5555]") + engine::FormatGeneral(v * 100); }
} // namespace

void SelectElementView::Show() {
    gameObject()->SetActive(true);
    Messenger<WindowType, bool>::Broadcast(GameEvents::WindowOpened, WindowType::ELEMENT, true, kQuiet);
}

void SelectElementView::Hide() {
    gameObject()->SetActive(false);
    Messenger<WindowType, bool>::Broadcast(GameEvents::WindowOpened, WindowType::ELEMENT, false, kQuiet);
}

std::string SelectElementView::BonusText(const Element& e) {
    std::string text;
    // Evaluated before a part is appended, so the first part gets a space and later ones a comma.
    auto sep = [&] { return text.empty() ? " " : ", "; };
    if (e.DamageBonus != 0) text += " " + L("modules/DamageIncrease") + " " + Signed(e.DamageBonus) + "%[-]";
    // Colours are reversed for cost, as a lower price is the gain: -0.25 becomes a green "-25%"
    // and 0.25 a red "+25%".
    if (e.CostBonus != 0)
        text += sep() + L("element/element_cost") + " " + (e.CostBonus < 0 ? "[55ff55]" : "[ff5555]+") +
                engine::FormatGeneral(e.CostBonus * 100) + "%[-]";
    if (e.RangeBonus != 0) text += sep() + L("modules/RangeIncrease") + " " + Signed(e.RangeBonus) + "%[-]";
    if (e.AtkSpeedBonus != 0) text += sep() + L("modules/TowerAtkSpeedBonus") + " " + Signed(e.AtkSpeedBonus) + "%[-]";
    if (text.empty()) text = " " + L("element/element_bonus_nothing");
    return text;
}

void SelectElementView::InitData(const Element* element, int fire, int air, int water, int earth) {
    // Ordered by ElementType value, with None first, unlike the parameters, which begin with fire.
    engine::UILabel* counts[] = {noneLabel.get(), airLabelCount.get(), fireLabelCount.get(), waterLabelCount.get(),
                                 earthLabel.get()};
    for (engine::UILabel* l : counts)
        if (l) l->gameObject()->SetActive(true);
    for (auto& frame : borderSpriteList)
        if (frame) frame->spriteName = "tuw_element_inactive_frame";
    // By ElementType value: None 0, Air 1, Fire 2, Water 3, Earth 4.
    const int owned[] = {1, air, fire, water, earth};
    for (size_t t = 1; t < 5; ++t)
        if (owned[t] < 1 && t < borderSpriteList.size() && borderSpriteList[t]) borderSpriteList[t]->spriteName = "tuw_element_noselect_frame";
    if (!element) return;
    for (size_t i = 0; i < element->DamageK.size() && i < valueList.size(); ++i)
        if (valueList[i]) valueList[i]->text = engine::FormatGeneral(element->DamageK[i] * 100) + "%";
    const size_t own = static_cast<size_t>(element->EType);
    // Comes after the noselect pass, so the current element gets its active frame even when none
    // is left in stock.
    if (own < borderSpriteList.size() && borderSpriteList[own]) borderSpriteList[own]->spriteName = "tuw_element_active_frame";
    if (own < 5 && counts[own]) counts[own]->gameObject()->SetActive(false);
    if (engine::UILabel* t = titleLabel.get())
        t->text = engine::Localization::Get("element/element_title_" + std::string(engine::ToName(element->EType)));
    if (engine::UILabel* b = bonusLabel.get()) b->text = L("element/element_bonus") + BonusText(*element);
    for (size_t t = 1; t < 5; ++t) {
        engine::UILabel* l = counts[t];
        if (!l) continue;
        l->text = std::to_string(owned[t]) + "x";
        l->color = owned[t] < 1 ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1);
    }
}

} // namespace game
