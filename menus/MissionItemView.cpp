/*
 * Fills a mission cell from its progress record and, on a tap, broadcasts the mission's start
 * values, hands the record to the mission manager and starts the level. Init has to come first,
 * since a tap without a record does nothing.
 */
#include "menus/MissionItemView.h"

#include <string>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/text/Localization.h"
#include "menus/MissionManager.h"

namespace game {

void MissionItemView::Init(std::shared_ptr<MissionItem> record) {
    item = std::move(record);
    if (!item) return;
    if (engine::UISprite* lock = lockMissionSprite.get()) lock->gameObject()->SetActive(item->IsBlock);
    if (engine::UILabel* t = missionTitle.get())
        t->text = engine::Localization::Get("level") + " " + std::to_string(item->Level);
    // Sprites are filled from the left: with Stars at 2 and three sprites, indexes 0 and 1 show a
    // gained star and index 2 an empty one.
    for (size_t k = 0; k < stars.size(); ++k)
        if (engine::UISprite* s = stars[k].get())
            s->spriteName = static_cast<int>(k) < item->Stars ? "mm_star_gain" : "mm_star_none";
}

void MissionItemView::OnClick() {
    MissionManager* missions = MissionManager::Link.get();
    if (!item || item->IsBlock || !missions) return;
    Mission* asset = item->mission();
    if (!asset) return;
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, asset->CountSoul, asset->StartEnergy,
                                   MessengerMode::DONT_REQUIRE_LISTENER);
    missions->SetMission(item, MissionType::NORMAL);
    // The manager's loading routine counts the game and outlives the menu scene.
    missions->StartLevel();
}

} // namespace game
