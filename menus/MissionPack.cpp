/*
 * Passes a record on to one node of the page, skipping indexes outside the list and empty slots.
 */
#include "menus/MissionPack.h"

namespace game {

void MissionPack::Init(int i, std::shared_ptr<MissionItem> item, MissionPanel* missionPanel) {
    if (i < 0 || i >= static_cast<int>(items.size())) return;
    MissionItemViewNew* node = items[static_cast<size_t>(i)].get();
    if (!node) return;
    node->gameObject()->SetActive(static_cast<bool>(item));
    if (item) node->Init(std::move(item), missionPanel);
}

} // namespace game
