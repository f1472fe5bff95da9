/*
 * Builds a list of campaign missions and starts the one tapped. Show discards the old rows and
 * makes new ones from the mission manager's records, so stars and locks are current each time the
 * panel opens. A row remembers only its index; StartMission reads the list again, checks the
 * entry, then announces the start values, sets the mission and starts the level.
 */
#include "menus/MissionListPanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void Sound(const char* name) { Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string(name), 0.2f, kQuiet); }
} // namespace

// Square brackets hold colour codes, and [-] ends a colour. An open mission with 2 stars gets two
// filled stars in the first colour and one hollow star in the second.
std::string MissionListPanel::RowText(int level, int stars, bool locked) {
    std::string text = engine::Localization::Get("menu/mission") + " " + std::to_string(level) + "   ";
    if (locked) return text + "[909090]" + engine::Localization::Get("menu/mission_locked") + "[-]";
    text += "[ffd24a]";
    for (int i = 0; i < stars; ++i) text += "\u2605";
    text += "[-][c8d8c8]";
    for (int i = stars; i < 3; ++i) text += "\u2606";
    return text + "[-]";
}

void MissionListPanel::Show() {
    gameObject()->SetActive(true);
    if (engine::UILabel* t = title.get()) t->text = engine::Localization::Get("menu/title");
    Rebuild();
}

void MissionListPanel::Hide() { gameObject()->SetActive(false); }

void MissionListPanel::Rebuild() {
    // The old rows go before the checks below, so a failed rebuild leaves an empty list and not
    // outdated rows.
    for (const auto& b : buttons)
        if (b) engine::Destroy(b->gameObject());
    buttons.clear();
    MissionManager* missions = MissionManager::Link.get();
    engine::UIButton* tpl = rowTemplate.get();
    engine::GameObject* parent = rows.get();
    if (!missions || !tpl || !parent) {
        engine::Log::Error("MissionListPanel on ", gameObject()->name,
                           !missions ? ": no mission manager" : ": no row template or rows object");
        return;
    }
    const auto items = missions->AllMission();
    for (size_t i = 0; i < items.size(); ++i) {
        const MissionItem& item = *items[i];
        engine::GameObject* row = engine::Instantiate(*tpl->gameObject(), &parent->transform());
        row->name = "Mission" + std::to_string(item.Level);
        // Rows run downwards: at a spacing of 90 the third row, index 2, sits at y -180.
        row->transform().SetLocalPosition({0, -rowSpacing * static_cast<float>(i), 0});
        auto* button = row->GetComponent<engine::UIButton>();
        if (engine::Transform* label = row->transform().Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<engine::UILabel>())
                text->text = RowText(item.Level, std::max(item.Stars, item.StarsInHardMode), item.IsBlock);
        // A copy of the index is captured, so the handler does not depend on the local list, which
        // is gone after this method.
        const int index = static_cast<int>(i);
        button->onClick.Add({engine::DelegateKey{this, "row"}, [this, index] { StartMission(index); }});
        if (item.IsBlock) button->SetIsEnabled(false);
        buttons.emplace_back(button);
    }
}

void MissionListPanel::StartMission(int index) {
    MissionManager* missions = MissionManager::Link.get();
    if (!missions) return;
    const auto items = missions->AllMission();
    // The range is tested before the lock, so a bad index never reaches the list. This also covers
    // direct calls, which bypass the disabled button.
    if (index < 0 || index >= static_cast<int>(items.size()) || items[static_cast<size_t>(index)]->IsBlock) {
        Sound("bubble_red_tap");
        return;
    }
    const std::shared_ptr<MissionItem>& item = items[static_cast<size_t>(index)];
    Mission* asset = DataAssetDatabase::GetMissionbyLevelS(item->Level);
    if (!asset) return;
    Sound("button");
    // What the mission map sends for a normal-mode choice.
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, asset->CountSoul, asset->StartEnergy, kQuiet);
    missions->SetMission(item, MissionType::NORMAL);
    missions->StartLevel();
}

} // namespace game
