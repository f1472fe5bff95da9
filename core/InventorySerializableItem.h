#pragma once
// The stored form of the player's inventory, written and read as an XML record.
#include <string>
#include <vector>

#include "core/Element.h"
#include "engine/storage/Embedded.h"

namespace game {

struct InventorySerializableItem {
    std::vector<std::string> inventoryModule; // class name, "_" and level of each owned copy
    int gold = 0;
    int crystals = 0;
    int Level = 0; // never written
    // Embedded whole: the registry's when saved, owned copies carrying the stored values when read.
    std::vector<engine::Embedded<Element>> inventoryElements;
    std::vector<std::string> moduleOpenNames; // shop unlocks in unlocking order

    template <class V> void Fields(V& v) {
        v("inventoryModule", inventoryModule);
        v("gold", gold);
        v("crystals", crystals);
        v("Level", Level);
        v("inventoryElements", inventoryElements);
        v("moduleOpenNames", moduleOpenNames);
    }
};

} // namespace game
