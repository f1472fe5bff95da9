/*
 * Runs the skill screen, where the player views, upgrades and picks one of three skills. Init does
 * the drawing: it makes the given skill the viewed one in activType, fills the texts and caches
 * the price in cost. SkillClick changes just the view; the stored choice changes in UseClick, and
 * UpgradeButtonClick levels up the viewed skill at the cached price and redraws. Show starts again
 * from the stored skill, so a view that was not confirmed is dropped.
 */
#include "menus/SkillConfigure.h"

#include <functional>
#include <regex>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "core/SkillStaticData.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberFormat.h"

namespace game {

namespace {

constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

struct SkillTexts {
    const char* icon;
    const char* selected;
    const char* title;
    const char* description;
    const char* value;
};

// Types other than Stun and Energy get the first set, so a new skill type needs its own case here.
const SkillTexts& TextsOf(SkillType type) {
    static const SkillTexts dd{"mm_skill_dd", "mm_skill_dd_selected", "skills/skill_dd_title", "skills/skill_dd_desc",
                               "skills/skill_damage_increase"};
    static const SkillTexts stun{"mm_skill_stun", "mm_skill_stun_selected", "skills/skill_stun_title",
                                 "skills/skill_stun_desc", "skills/skill_stun_damage"};
    static const SkillTexts energy{"mm_skill_energy", "mm_skill_energy_selected", "skills/skill_energy_title",
                                   "skills/skill_energy_desc", "skills/skill_energy_increase"};
    switch (type) {
    case SkillType::Stun: return stun;
    case SkillType::Energy: return energy;
    default: return dd;
    }
}

std::string L(const char* key) { return engine::Localization::Get(key); }

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

} // namespace

std::string SkillConfigure::ReplacePlaceholder(const std::string& text, float number) const {
    // Replaces each match of patern, and text without a match comes back unchanged.
    return std::regex_replace(text, std::regex(patern), engine::FormatGeneral(number));
}

void SkillConfigure::Awake() {
    // Read before Hide, which picks the icon from activType.
    activType = SkillStaticData::GetActivSkill();
    Hide();
    created_ = true;
}

void SkillConfigure::Show() {
    gameObject()->SetActive(true);
    FirebaseInit::SetScreen("SkillScreen");
    Init(SkillStaticData::GetActivSkill());
}

void SkillConfigure::Hide() {
    if (gameObject()->activeSelf() && created_) FirebaseInit::SetScreen("MainMenuScene");
    if (engine::UISprite* icon = activSkillSprite.get()) icon->spriteName = TextsOf(activType).icon;
    gameObject()->SetActive(false);
}

// Leaves the icon alone, unlike Hide, so a skill that was viewed but not used does not get onto it
// here.
void SkillConfigure::HideWithoutSaving() {
    if (gameObject()->activeSelf()) FirebaseInit::SetScreen("MainMenuScene");
    gameObject()->SetActive(false);
}

void SkillConfigure::SkillClick(SkillType type) {
    // Must precede Init, which overwrites activType. A locked skill or a repeated click on the
    // viewed one isn't reported as a switch.
    if (!SkillStaticData::IsBlock(type) && type != activType) FirebaseInit::SwitchSkill(FirebaseInit::GetSkillName(type));
    Init(type);
}

void SkillConfigure::Init(SkillType type) {
    // A locked skill changes nothing: the earlier view, activType and cost stay.
    if (SkillStaticData::IsBlock(type)) return;
    // Hidden while its texts change and shown again at the end.
    SetActive(descPanel.get(), false);
    for (auto& h : list) SetActive(h.get(), false);
    const std::pair<engine::UISprite*, SkillType> buttons[] = {
        {ddSprite.get(), SkillType::DubleDame}, {sSprite.get(), SkillType::Stun}, {eSprite.get(), SkillType::Energy}};
    for (const auto& [sprite, t] : buttons)
        if (sprite) sprite->spriteName = SkillStaticData::IsBlock(t) ? "mm_skill_close" : TextsOf(t).icon;

    activType = type;
    const SkillTexts& texts = TextsOf(type);
    // A second pass, after the loop above has reset the icons, so just the viewed skill has the
    // selected one.
    for (const auto& [sprite, t] : buttons)
        if (sprite && t == type) sprite->spriteName = texts.selected;
    const size_t index = static_cast<size_t>(type);
    if (index < list.size()) SetActive(list[index].get(), true);
    SetText(titleLabel, L(texts.title));
    SetText(levelLabel, "");

    const float factor = SkillStaticData::Factor(type), nextFactor = SkillStaticData::NextFactor(type);
    const float duration = SkillStaticData::Duration(type), nextDuration = SkillStaticData::NextDuration(type);
    // The factor is a fraction shown as a percentage, 1.5 as 150%, while the duration is shown as
    // it is.
    SetText(descriptionLabel, L(texts.description) + "\n" + ReplacePlaceholder(L(texts.value), factor * 100) + "%\n" +
                                  ReplacePlaceholder(L("skills/skill_time"), duration));
    // Both values may change between two levels: then both lines, as the current text has them.
    std::string next;
    // A value that stays the same at the next level is left out; if neither changes, the label is
    // emptied.
    if (factor != nextFactor) next = ReplacePlaceholder(L(texts.value), nextFactor * 100);
    if (duration != nextDuration) {
        if (!next.empty()) next += "%\n";
        next += ReplacePlaceholder(L("skills/skill_time"), nextDuration);
    }
    SetText(nextDescriptionLabel, next);
    // Levels count from 0 in the data and from 1 on screen.
    SetText(levelLabel, L("level") + " " + std::to_string(SkillStaticData::GetLevel(type) + 1));

    cost = SkillStaticData::GetCost(type);
    SetText(costlabel, std::to_string(cost));
    // A price of 0 marks the last level.
    const bool more = cost != 0;
    if (buttonUpp) SetActive(buttonUpp->gameObject(), more);
    if (nextTitleLabel) SetActive(nextTitleLabel->gameObject(), more);
    if (nextDescriptionLabel) SetActive(nextDescriptionLabel->gameObject(), more);
    InventoryHolder* inventory = InventoryHolder::Link.get();
    const bool affordable = inventory && inventory->CanSpendGold(cost);
    if (buttonUpp) buttonUpp->spriteName = affordable ? "button_active" : "button_inactive";
    if (moneySprite) moneySprite->spriteName = affordable ? "money_icon" : "no_money_icon";
    SetActive(descPanel.get(), true);
}

void SkillConfigure::UpgradeButtonClick() {
    InventoryHolder* inventory = InventoryHolder::Link.get();
    const std::string name = FirebaseInit::GetSkillName(activType);
    if (inventory && inventory->CanSpendGold(cost)) {
        Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("buy_upgrade"), 0.2f, kQuiet);
        // The order matters: the report after this names the level just reached, while cost still
        // holds the price paid, since Init replaces it last.
        SkillStaticData::LevelUp(activType);
        FirebaseInit::SpendCurrency(0, cost, "UpgradeSkill", name, std::to_string(SkillStaticData::GetLevel(activType)));
        Messenger<int>::Broadcast(GameEvents::SpendGold, cost, kQuiet);
        Init(activType);
        return;
    }
    FirebaseInit::NotEnoughMoney("UpgradeSkill", name, std::to_string(SkillStaticData::GetLevel(activType)));
    Messenger<std::function<void()>, std::string>::Broadcast(GameEvents::ShowConfirmWindow, std::function<void()>(),
                                                             L("you_do_not_have_money"), kQuiet);
}

void SkillConfigure::UseClick() {
    // Compared before the store is updated, or the two would be equal and the choice would go
    // unreported.
    if (SkillStaticData::GetActivSkill() != activType) FirebaseInit::SkillConfirm(FirebaseInit::GetSkillName(activType));
    SkillStaticData::SetActivSkill(activType);
    Hide();
}

} // namespace game
