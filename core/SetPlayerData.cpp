/*
 * Grants the progress of a player who has reached mission Level. An optional wipe comes first,
 * then the rewards of the missions not yet completed are summed, and last the inventory, open
 * mission and start flag are written.
 */
#include "core/SetPlayerData.h"

#include "core/ClearStart.h"
#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "core/DeveloperTools.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"

namespace game {

bool SetPlayerData::SetData() {
    if (!DeveloperTools::Enabled()) {
        engine::Log::Warning("SetPlayerData: the developer set-up needs a development build or the developer flag");
        return false;
    }
    engine::Settings& store = engine::Settings::Current();
    int crystals = 0;
    if (WithClearStart) {
        // The wipe must precede the writes below, or it would erase them. The live stores are
        // reset as well, since they hold state apart from the settings.
        store.DeleteAll();
        ClearStart::ResetLiveStores();
        store.SetInt(GameEvents::LevelGiftGotten, -1);
        if (InventoryHolder::Link) InventoryHolder::Link->SetDefault();
        crystals = 20;
    }
    // Read after the wipe, so that a cleared player is paid from the first mission on.
    const int completed = MissionManager::CompletedMissionsCount();
    int gold = 0;
    // With 7 missions completed and Level 10, missions 8, 9 and 10 add 90 crystals. A mission
    // missing from the database adds its 30 crystals but no gold.
    for (int level = completed + 1; level <= Level; ++level) {
        crystals += 30;
        if (const Mission* mission = DataAssetDatabase::GetMissionbyLevelS(level)) gold += mission->Gold;
    }
    engine::Log::Error("Gold: ", gold);
    InventoryHolder::SetEditorDataS(gold, crystals);
    MissionManager::SetOpenMissionS(Level, completed + 1);
    // The granted records must be read at the next start, not replaced by a fresh start.
    store.SetInt(GameEvents::CLEAR_START, 0);
    if (WithClearStart) DataHolder::SetDefaultPrototypes();
    return true;
}

} // namespace game
