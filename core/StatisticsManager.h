#pragma once
// The player's lifetime play counters. Each counter reads and writes its own
// stored key directly, so it persists without a save step and other code reads
// it without an instance. The kept instance (menu scene, survives scene loads)
// counts by listening to bus events for the whole run.
#include <string>
#include <vector>

#include "core/AllPlayerPreffKeys.h"
#include "core/ResourceOrigin.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class ModulePrototype;
class TowerBase;
class UnitBase;

class StatisticsManager : public engine::Component {
public:
    using Keys = AllPlayerPreffKeys;
    static constexpr const char* CountUniqBasisInOneGameKey = "CountUniqBasisInOneGame";

    static engine::Ref<StatisticsManager> Link;

    // A tower was built on a build spot with the damage bonus since the loading overlay was hidden.
    bool useSpecialDropArea = false;
    // The different bases built since the loading overlay was hidden, in order of first build.
    std::vector<std::string> basisInOneGame;

    // Counters.
    static std::string ID() { return GetS(Keys::ID); }
    static void SetID(const std::string& v) { SetS(Keys::ID, v); }
    static int APP_STARTED() { return GetI(Keys::APP_STARTED); }
    static void SetAPP_STARTED(int v) { SetI(Keys::APP_STARTED, v); }
    static int ENEMIES_KILLED() { return GetI(Keys::ENEMIES_KILLED); }
    static void SetENEMIES_KILLED(int v) { SetI(Keys::ENEMIES_KILLED, v); }
    static int TOWERS_BUILD() { return GetI(Keys::TOWERS_BUILD); }
    static void SetTOWERS_BUILD(int v) { SetI(Keys::TOWERS_BUILD, v); }
    static int TOWERS_SOLD() { return GetI(Keys::TOWERS_SOLD); }
    static void SetTOWERS_SOLD(int v) { SetI(Keys::TOWERS_SOLD, v); }
    static int ENERGY_SPENT() { return GetI(Keys::ENERGY_SPENT); }
    static void SetENERGY_SPENT(int v) { SetI(Keys::ENERGY_SPENT, v); }
    static int GOLD_SPENT() { return GetI(Keys::GOLD_SPENT); }
    static void SetGOLD_SPENT(int v) { SetI(Keys::GOLD_SPENT, v); }
    static int GOLD_EARNED() { return GetI(Keys::GOLD_EARNED); }
    static void SetGOLD_EARNED(int v) { SetI(Keys::GOLD_EARNED, v); }
    static int GOLD_BOUGHT() { return GetI(Keys::GOLD_BOUGHT); }
    static void SetGOLD_BOUGHT(int v) { SetI(Keys::GOLD_BOUGHT, v); }
    static int GOLD_ADVETISED() { return GetI(Keys::GOLD_ADVETISED); }
    static void SetGOLD_ADVETISED(int v) { SetI(Keys::GOLD_ADVETISED, v); }
    static int CRYSTAL_EARNED() { return GetI(Keys::CRYSTAL_EARNED); }
    static void SetCRYSTAL_EARNED(int v) { SetI(Keys::CRYSTAL_EARNED, v); }
    static int CRYSTAL_BOUGHT() { return GetI(Keys::CRYSTAL_BOUGHT); }
    static void SetCRYSTAL_BOUGHT(int v) { SetI(Keys::CRYSTAL_BOUGHT, v); }
    static int WAVES_ELEMINATED() { return GetI(Keys::WAVES_ELEMINATED); }
    static void SetWAVES_ELEMINATED(int v) { SetI(Keys::WAVES_ELEMINATED, v); }
    static int GAMES_WON() { return GetI(Keys::GAMES_WON); }
    static void SetGAMES_WON(int v) { SetI(Keys::GAMES_WON, v); }
    static int SOULS_LOST() { return GetI(Keys::SOULS_LOST); }
    static void SetSOULS_LOST(int v) { SetI(Keys::SOULS_LOST, v); }
    static int DOOR_OPENED() { return GetI(Keys::DOOR_OPENED); }
    static void SetDOOR_OPENED(int v) { SetI(Keys::DOOR_OPENED, v); }
    static int LAST_GAME_SOUL_SAFE() { return GetI(Keys::LAST_GAME_SOUL_SAFE); }
    static void SetLAST_GAME_SOUL_SAFE(int v) { SetI(Keys::LAST_GAME_SOUL_SAFE, v); }
    static int LAST_GAME_STARS() { return GetI(Keys::LAST_GAME_STARS); }
    static void SetLAST_GAME_STARS(int v) { SetI(Keys::LAST_GAME_STARS, v); }
    static int CountUniqBasisInOneGame() { return GetI(CountUniqBasisInOneGameKey); }
    static void SetCountUniqBasisInOneGame(int v) { SetI(CountUniqBasisInOneGameKey, v); }
    static int GAMES_PLAYED() { return GetI(Keys::GAMES_PLAYED); }
    static void SetGAMES_PLAYED(int v) { SetI(Keys::GAMES_PLAYED, v); }
    static int LEVELS_COMPLETED() { return GetI(Keys::LEVELS_COMPLETED); }
    static void SetLEVELS_COMPLETED(int v) { SetI(Keys::LEVELS_COMPLETED, v); }
    static int MAX_DAMAGE() { return GetI(Keys::MAX_DAMAGE); }
    static void SetMAX_DAMAGE(int v) { SetI(Keys::MAX_DAMAGE, v); }
    static int FINISHED_WITH_MORE_SOULS() { return GetI(Keys::FINISHED_WITH_MORE_SOULS); }
    static void SetFINISHED_WITH_MORE_SOULS(int v) { SetI(Keys::FINISHED_WITH_MORE_SOULS, v); }
    static int MAX_ENERGY() { return GetI(Keys::MAX_ENERGY); }
    static void SetMAX_ENERGY(int v) { SetI(Keys::MAX_ENERGY, v); }
    static float MISSION_SELECTION_TIME() { return GetF(Keys::MISSION_SELECTION_TIME); }
    static void SetMISSION_SELECTION_TIME(float v) { SetF(Keys::MISSION_SELECTION_TIME, v); }
    static float PROTOTYPE_PANEL_TIME() { return GetF(Keys::PROTOTYPE_PANEL_TIME); }
    static void SetPROTOTYPE_PANEL_TIME(float v) { SetF(Keys::PROTOTYPE_PANEL_TIME, v); }
    static float APP_TIME() { return GetF(Keys::APP_TIME); }
    static void SetAPP_TIME(float v) { SetF(Keys::APP_TIME, v); }
    static float GAME_TIME() { return GetF(Keys::GAME_TIME); }
    static void SetGAME_TIME(float v) { SetF(Keys::GAME_TIME, v); }
    static std::string MODE_BUY_ORDER() { return GetS(Keys::MODE_BUY_ORDER); }
    static void SetMODE_BUY_ORDER(const std::string& v) { SetS(Keys::MODE_BUY_ORDER, v); }

    // A new random identifier: 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
    static std::string NewGuid();

    // Bus handlers.
    void OnEnemyDie(UnitBase* unit);
    // "TowerBuild": the build count, the basis count, and whether the spot gave the damage bonus.
    void OnTowerBuildEvent(TowerBase* tower);
    void OnTowerSale(TowerBase* tower);
    void OnEnergySpent(int energy);
    void OnHideLoadingView();
    // The win and soul check, then the last game's kept souls.
    void OnGameEnd(int maxSoul, int soul);
    void OnGameEndSoulSafe(int maxSoul, int soul);
    void OnSoulLost();
    void OnAddGold(int gold, ResourceOrigin origin);
    void OnCrystalAdd(int crystal, ResourceOrigin origin);
    void OnSpendGold(int gold);
    void OnWaveComplete(int wave, bool isFinal);
    void OnLevelComplete(int stars, int gold, int crystals);
    void OnDoorOpened();

    void AddBasisBuild(const std::string& basisName);

    // Recorders nothing calls yet.
    // The build count and the basis count, without the spot's bonus.
    void OnTowerBuild(TowerBase* tB);
    static void AddLevelTries(int level);
    static void AddModeUses(const ModulePrototype* mod);
    static void AddModuleWins(const ModulePrototype* mod);
    // Counts a module purchase under the module's BUY key; `value` 1 also appends the module to
    // MODE_BUY_ORDER.
    static void SetModuleBuy(const ModulePrototype* mod, int value);
    static void AddBasisDamage(int basisNum, float value);
    static void AddDropZoneDamage(int level, int zone, float value);
    static void LostOnWave(int level, int wave);
    static void WriteLog(const std::string& logStr);

    void Awake() override;
    void OnDestroy() override;

private:
    static int GetI(const std::string& key);
    static void SetI(const std::string& key, int v);
    static float GetF(const std::string& key);
    static void SetF(const std::string& key, float v);
    static std::string GetS(const std::string& key);
    static void SetS(const std::string& key, const std::string& v);
    static void AddI(const std::string& key, int v) { SetI(key, GetI(key) + v); }

    bool subscribed_ = false;
};

} // namespace game
