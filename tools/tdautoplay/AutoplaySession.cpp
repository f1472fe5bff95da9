/*
 * Runs the game without a display from its loader scene to the menu, and from there through
 * battles and back. Open prepares content, settings, services and engine in that order and steps
 * the game until the menu is up. PlayMission then starts a battle through the mission manager,
 * lets the BattlePlayer play it and taps its way back, so the next battle again begins in the
 * menu; PlayPack repeats this over the menu's list. Waiting is done by stepping frames, so time
 * limits are game time. Failures are handed back as text, and two helpers read the process's
 * memory use.
 */
#include "tools/tdautoplay/AutoplaySession.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ContentSetup.h"
#include "app/GameTypes.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/EngineTypes.h"
#include "engine/content/ContentLocation.h"
#include "engine/loop/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "engine/text/TextStartup.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UITestDriver.h"
#include "engine/util/Random.h"
#include "menus/MissionManager.h"
#include "tools/tdautoplay/FlushReportingStore.h"

namespace autoplay {

namespace {
// Length of one step in game seconds; a wait of 30 s is about 1800 steps, however long they take
// in real time.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kStartScene = "Loader";
constexpr const char* kMenuScene = "MainMenuScene";
constexpr const char* kResultMenuButton = "Battle/BattleScreen/Result/Menu";
constexpr int kTries = 3;
} // namespace

const std::vector<std::pair<std::string, std::string>>& AutoplaySession::SkippedLevels() {
    static const std::vector<std::pair<std::string, std::string>> skipped = {
        {"Level10", "its won run does not end yet"}};
    return skipped;
}

// The player was built on the engine and the services on the settings, so each goes before what it
// was given. Saving comes last to include what the others store while they go. The settings are
// null when Open failed before creating them.
AutoplaySession::~AutoplaySession() {
    player_.reset();
    engine_.reset();
    services_.reset();
    if (settings_) settings_->Save();
}

// Returns null with `error` set on failure; the half-built session is then destroyed through the
// destructor above.
std::unique_ptr<AutoplaySession> AutoplaySession::Open(const AutoplayOptions& opt, std::FILE* out, std::string& error) {
    std::unique_ptr<AutoplaySession> s(new AutoplaySession());
    s->fast_ = opt.fast;
    // Seeded before any scene is loaded, so random draws made during loading follow the seed too.
    if (opt.seed) engine::Random::InitState(*opt.seed);
    const auto content = engine::LocateContent(opt.contentDir, engine::ExecutableDirectory(), error);
    if (!content) return nullptr;
    app::UseContentFolder(*content);
    try {
        engine::BuildSettings build = engine::BuildSettings::Load(engine::BuildSettings::DefaultFile());
        const std::filesystem::path file = engine::SettingsFile(opt.dataDir);
        // The game's own opening first: a damaged file is kept aside and a fresh one started.
        engine::Settings::OpenFileOrStartFresh(file).reset();
        std::shared_ptr<engine::SettingsStore> store = std::make_shared<engine::SqliteSettingsStore>(file);
        // The reporting store wraps the real one and takes its place, so the settings are used in
        // the same way with or without reports.
        if (opt.reportFlushes) store = std::make_shared<FlushReportingStore>(store, out);
        s->settings_ = std::make_unique<engine::Settings>(store);
        engine::StartText(s->settings_->GetString("current_language"));
        s->services_ = engine::Services::MakeLocal(*s->settings_, std::move(build), /*headless=*/true);
    } catch (const std::exception& e) {
        error = std::string("cannot open the stored settings or the build settings: ") + e.what();
        return nullptr;
    }
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    s->engine_ = std::make_unique<engine::Engine>();
    s->engine_->System<engine::UIInput>();
    s->player_ = std::make_unique<BattlePlayer>(*s->engine_, kFrame, opt.fast);
    engine::SceneLoadResult loaded = s->engine_->System<engine::SceneManager>().LoadSceneNow(kStartScene);
    if (!loaded.ok()) {
        error = "the loader scene could not be loaded\n" + loaded.message();
        return nullptr;
    }
    if (!s->WaitForMenu(30, error)) return nullptr;
    return s;
}

// Needs both the menu scene and the mission manager, since StartBattle works through the manager.
// `error` is written only on failure, which lets LeaveBattle return its string unchanged as the
// result.
bool AutoplaySession::WaitForMenu(float seconds, std::string& error) {
    engine::SceneManager& scenes = engine_->System<engine::SceneManager>();
    for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
        if (scenes.activeSceneName() == kMenuScene && game::MissionManager::Link) {
            // The menu's first frames: every panel has started.
            player_->StepSeconds(0.2f);
            return true;
        }
        player_->Step();
    }
    error = "the menu did not come up within " + std::to_string(static_cast<int>(seconds)) + " s (scene '" +
            scenes.activeSceneName() + "')";
    return false;
}

int AutoplaySession::MissionCount() const {
    const game::DataAssetDatabase* db = game::DataAssetDatabase::Link();
    const int listed = game::MissionManager::Link ? static_cast<int>(game::MissionManager::Link->missionItems.size()) : 0;
    // The menu may list fewer missions than the database holds, so the larger count wins. It is 0
    // when neither is there.
    return std::max(listed, db ? db->MissionCount() : 0);
}

// Callers must check two things: `error` tells of a battle that did not start or could not be
// left, while one that ran out of time has an empty error and `finished` false. In that case the
// session stays in the battle and is not back in the menu.
MissionRun AutoplaySession::PlayMission(int mission, game::MissionType mode, float limitSeconds) {
    MissionRun run;
    run.mode = mode;
    run.mission = mode == game::MissionType::INFINITY_MODE ? -1 : mission;
    run.error = StartBattle(mission, mode);
    if (!run.error.empty()) return run;
    run.battle = player_->Play(limitSeconds);
    if (run.battle.finished) run.error = LeaveBattle();
    return run;
}

// Returns an empty string once the battle scene is active and loaded, otherwise the reason.
// `mission` is ignored for the endless mode, which uses level -1.
std::string AutoplaySession::StartBattle(int mission, game::MissionType mode) {
    game::MissionManager* missions = game::MissionManager::Link.get();
    if (!missions) return "no mission manager: the menu is not up";
    std::shared_ptr<game::MissionItem> item;
    game::Mission* asset = nullptr;
    if (mode == game::MissionType::INFINITY_MODE) {
        asset = game::DataAssetDatabase::GetMissionbyLevelS(-1);
        if (asset) {
            // The endless battle's record is never stored.
            item = std::make_shared<game::MissionItem>();
            item->Level = -1;
            item->LevelName = asset->LevelName;
            item->LevelKey = game::MissionManager::MissionKey(asset->LevelName, -1);
        }
    } else if (mission >= 1 && mission <= MissionCount()) {
        // Matched by level number and not by position, and empty entries in the list are passed
        // over.
        for (const auto& i : missions->missionItems)
            if (i && i->Level == mission) item = i;
        // A mission of the registry the menu does not list yet: its stored record, as the menu reads it.
        if (!item) item = game::MissionManager::LoadMission(mission);
        asset = game::DataAssetDatabase::GetMissionbyLevelS(mission);
    } else {
        return "there is no mission " + std::to_string(mission) + " (the campaign has " + std::to_string(MissionCount()) +
               ")";
    }
    if (!item || !asset) return "no mission asset for mission " + std::to_string(mission);
    // What the mission map sends for its choice, then the choice and the start.
    const int souls = mode == game::MissionType::CHALIENGE ? asset->CountSoulChallenge : asset->CountSoul;
    game::Messenger<int, int>::Broadcast(game::GameEvents::SetMissionStartData, souls, asset->StartEnergy,
                                         game::MessengerMode::DONT_REQUIRE_LISTENER);
    missions->SetMission(item, mode);
    missions->StartLevel();
    engine::SceneManager& scenes = engine_->System<engine::SceneManager>();
    // Loading is spread over frames, so the game is stepped until the scene has the level's name
    // and the manager no longer reports loading. Link is read anew in each round instead of
    // keeping `missions`, as the scene changes meanwhile.
    for (int f = 0; f < static_cast<int>(30 / kFrame); ++f) {
        player_->Step();
        if (scenes.activeSceneName() == asset->LevelName && game::MissionManager::Link &&
            !game::MissionManager::Link->IsLoadingLevel())
            return {};
    }
    return "the battle '" + asset->LevelName + "' did not load (scene '" + scenes.activeSceneName() + "')";
}

std::string AutoplaySession::LeaveBattle() {
    // The result screen's way back to the menu.
    engine::UITestDriver driver(*engine_);
    bool tapped = false;
    // Gives the result screen up to 60 tries of 0.1 s, about 6 game seconds, to show its button. A
    // button that exists but is not active, or a click that fails, leads to another try.
    for (int tries = 0; tries < 60 && !tapped; ++tries) {
        player_->StepSeconds(0.1f);
        engine::GameObject* button = driver.FindObject(kResultMenuButton);
        tapped = button && button->activeInHierarchy() && driver.Click(kResultMenuButton);
    }
    if (!tapped) {
        // A test level without the battle screen: what its menu button would do.
        if (driver.FindObject("Battle/BattleScreen")) return "the result screen's menu button could not be tapped";
        // Reached only when there is no battle screen at all. With a screen present, a button that
        // cannot be tapped is reported above and not bypassed.
        engine_->System<engine::SceneManager>().LoadSceneAsync(kMenuScene);
    }
    player_->Step();
    std::string error;
    WaitForMenu(30, error);
    return error;
}

// Plays the listed missions in order and returns one entry per battle, retries included: a mission
// lost twice and then won adds three. `stoppedBecause` is written only when the run ends early.
std::vector<MissionRun> AutoplaySession::PlayPack(float limitSeconds, std::string& stoppedBecause) {
    std::vector<MissionRun> runs;
    game::MissionManager* missions = game::MissionManager::Link.get();
    // The pack is what the menu lists.
    const int n = missions ? static_cast<int>(missions->missionItems.size()) : 0;
    // Starts at the first mission without stars: with 3, 2 and 0 stars that is mission 3. If all
    // have stars, the pack is played again from mission 1.
    int first = 1;
    if (missions)
        while (first <= n && missions->missionItems[static_cast<size_t>(first - 1)] &&
               missions->missionItems[static_cast<size_t>(first - 1)]->Stars > 0)
            ++first;
    if (first > n) first = 1;
    for (int m = first; m <= n; ++m) {
        // Fetched again for each mission, because the battle before it left the menu scene and
        // came back.
        missions = game::MissionManager::Link.get();
        if (!missions) {
            stoppedBecause = "the menu is gone";
            return runs;
        }
        const std::shared_ptr<game::MissionItem> item = missions->missionItems[static_cast<size_t>(m - 1)];
        if (!item) continue;
        bool skip = false;
        for (const auto& [level, why] : SkippedLevels())
            if (item->LevelName == level) {
                std::fprintf(stdout, "skipped mission %d (%s): %s\n", m, level.c_str(), why.c_str());
                skip = true;
            }
        if (skip) continue;
        // Looked at only now, after the earlier missions were played, so the lock is judged by the
        // present state of the list.
        if (item->IsBlock) {
            stoppedBecause = "mission " + std::to_string(m) + " is locked";
            return runs;
        }
        for (int t = 0; t < kTries; ++t) {
            runs.push_back(PlayMission(item->Level, game::MissionType::NORMAL, limitSeconds));
            const MissionRun& last = runs.back();
            // Only a lost battle is worth another try. After an error or an unfinished battle the
            // session may not be in the menu, so the pack stops.
            if (!last.error.empty() || !last.battle.finished) {
                stoppedBecause = last.error.empty() ? "a battle did not finish" : last.error;
                return runs;
            }
            if (last.battle.stars > 0) break;
        }
        // The last entry is either the win that ended the tries or the final loss, and at least
        // one try was made, so back() is valid.
        if (runs.back().battle.stars == 0) {
            stoppedBecause = "mission " + std::to_string(m) + " was lost " + std::to_string(kTries) + " times";
            return runs;
        }
    }
    return runs;
}

// The second number in statm is the resident size in pages: 2500 pages of 4096 bytes give
// 10240000. Returns 0 when the file cannot be read.
long long ResidentBytes() {
    long long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

long long PeakResidentBytes() {
    // The kernel's high-water mark, counted as the resident figure is.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

} // namespace autoplay
