#pragma once
// One run of the whole game headless, from its loader scene, over stored
// settings in a data folder: battles are chosen through the menus' mission
// manager, played by a BattlePlayer and left through the result screen's menu
// button, so progress is stored as a player's would be.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "tools/tdautoplay/AutoplayOptions.h"
#include "tools/tdautoplay/BattlePlayer.h"

namespace engine {
class Engine;
class Services;
class Settings;
} // namespace engine

namespace autoplay {

struct MissionRun {
    BattleResult battle;
    int mission = 0; // -1 for the endless level
    game::MissionType mode = game::MissionType::NORMAL;
    std::string error; // why the battle could not be started or left; empty when it went through
};

class AutoplaySession {
public:
    ~AutoplaySession();
    // Opens the settings (reporting flushes to `out` when asked), the services and the engine,
    // and steps the loader until the menu is up. Null, with `error` set, when any of it fails.
    static std::unique_ptr<AutoplaySession> Open(const AutoplayOptions& options, std::FILE* out, std::string& error);

    // Plays mission `mission` (1-based; ignored for the endless mode) in `mode` and returns to the menu.
    MissionRun PlayMission(int mission, game::MissionType mode, float limitSeconds);
    // The first and last part of PlayMission: the choice and the battle scene's load; the result
    // screen's menu button and the menu's load. Each gives why it failed, or nothing.
    std::string StartBattle(int mission, game::MissionType mode);
    std::string LeaveBattle();
    // The campaign missions in order from the first without a normal-mode star (or from the
    // first when all have one); a lost mission is tried again up to three times.
    std::vector<MissionRun> PlayPack(float limitSeconds, std::string& stoppedBecause);

    int MissionCount() const;
    engine::Engine& engine() { return *engine_; }
    BattlePlayer& player() { return *player_; }

    // Levels the pack leaves out for now, with why.
    static const std::vector<std::pair<std::string, std::string>>& SkippedLevels();

private:
    AutoplaySession() = default;
    bool WaitForMenu(float seconds, std::string& error);

    // Declared in the order they are needed: the settings outlive the services, both the engine.
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<engine::Services> services_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<BattlePlayer> player_;
    bool fast_ = false;
};

// The resident memory of this process now, and its peak so far, in bytes.
long long ResidentBytes();
long long PeakResidentBytes();

} // namespace autoplay
