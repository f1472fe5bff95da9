/*
 * Keeps the stored fresh-start flag and its copy in Clear in step, and carries out the full wipe.
 * Each change writes the store first and then reads the flag back, so Clear shows what was stored.
 * A wipe empties the store before it resets the live stores, because the missions are rebuilt by
 * reading from it.
 */
#include "core/ClearStart.h"

#include "core/DataHolder.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "engine/storage/Settings.h"
#include "menus/MissionManager.h"

namespace game {

namespace {
engine::Settings& Store() { return engine::Settings::Current(); }
bool FlagSet() { return Store().GetInt(GameEvents::CLEAR_START, 1) == 1; }
} // namespace

void ClearStart::Awake() { Clear = FlagSet(); }

void ClearStart::OnDestroy() { UnClear(); }

void ClearStart::ClearClick() {
    Store().DeleteAll();
    ResetLiveStores();
    // Both keys are written after the resets, so nothing done there can replace them.
    Store().SetInt(GameEvents::CLEAR_START, 1);
    Store().SetInt(GameEvents::LevelGiftGotten, -1);
    Clear = FlagSet();
}

void ClearStart::UnClear() {
    Store().SetInt(GameEvents::CLEAR_START, 0);
    Clear = FlagSet();
}

void ClearStart::CheckUpdate() { Clear = FlagSet(); }

void ClearStart::ResetLiveStores() {
    // Each store is optional: one that is not live has nothing to reset.
    if (DataHolder* prototypes = DataHolder::Link.get()) prototypes->ResetToFreshStart();
    if (InventoryHolder* inventory = InventoryHolder::Link.get()) inventory->ResetToFreshStart();
    if (MissionManager* missions = MissionManager::Link.get()) {
        // Fresh records in place of the live ones, read from the now empty store.
        for (auto& item : missions->missionItems)
            if (item) item = MissionManager::LoadMission(item->LevelName, item->Level);
        if (missions->selectMission)
            missions->selectMission = MissionManager::LoadMission(missions->selectMission->LevelName,
                                                                  missions->selectMission->Level);
    }
    // The play records' copies follow the store, which now holds none.
    FirebaseInit::FullLoad();
    FirebaseInit::infinityLevelTries = 0;
    FirebaseInit::gamesPlayed = 0;
    FirebaseInit::replayCount = 0;
    FirebaseInit::last32PlaysResult = 0;
}

} // namespace game
