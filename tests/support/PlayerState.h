#pragma once
// The player's state a test starts from: the stored inventory and the missions played.
#include <functional>
#include <memory>
#include <string>

#include "core/InventoryHolder.h"
#include "engine/object/GameObject.h"
#include "menus/MissionItem.h"
#include "menus/MissionManager.h"

namespace testing_support {

// An inventory holder on an object of its own; `setup` sets its fields before it wakes.
inline game::InventoryHolder* MakeInventory(const std::function<void(game::InventoryHolder&)>& setup = {},
                                            const std::string& name = "Inventory") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* h = go->AddComponent<game::InventoryHolder>();
    if (setup) setup(*h);
    go->SetActive(true);
    return h;
}

// Missions 1..count played, each with `stars` stars and `hard` stars in hard mode, in place of
// what `missions` listed.
inline void SetPlayedMissions(game::MissionManager& missions, int count, int stars, int hard = 0) {
    missions.missionItems.clear();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<game::MissionItem>();
        item->Level = i + 1;
        item->Stars = stars;
        item->StarsInHardMode = hard;
        missions.missionItems.push_back(item);
    }
}

} // namespace testing_support
