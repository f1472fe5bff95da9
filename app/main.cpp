// tdgame: the game executable.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "core/GameTypes.h"
#include "engine/content/EngineTypes.h"
#include "engine/loop/Engine.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Settings.h"
#include "engine/object/SceneManager.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {
// The first scene of the game.
const char* const kStartScene = "Loader";
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tdgame: %s\n%s\n", parsed.error.c_str(), app::UsageLine().c_str());
        return 2;
    }
    const app::Options& opt = *parsed.options;
    if (opt.help) {
        std::printf("%s", app::HelpText().c_str());
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (opt.seed) engine::Random::InitState(*opt.seed);

    std::unique_ptr<engine::Settings> settings;
    try {
        settings = engine::Settings::OpenFile(engine::SettingsFile(opt.dataDir));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tdgame: cannot open the stored settings: %s\n", e.what());
        return 1;
    }
    auto services = engine::Services::MakeLocal(*settings, engine::BuildSettings::Load(engine::BuildSettings::DefaultFile()),
                                                /*headless=*/true);

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Engine eng;
    eng.time().timeScale = opt.speed;
    const std::string scene = opt.scene.empty() ? kStartScene : opt.scene;
    engine::SceneLoadResult loaded = eng.System<engine::SceneManager>().LoadSceneNow(scene);
    if (!loaded.ok()) {
        std::fprintf(stderr, "tdgame: scene '%s' could not be loaded\n%s\n", scene.c_str(), loaded.message().c_str());
        return 1;
    }
    const float dt = 1.0f / 60.0f;
    int64_t frames = 0;
    while (!g_stop && !eng.quitRequested()) {
        if (opt.frames && frames >= *opt.frames) break;
        if (opt.seconds && eng.time().realtimeSinceStartup + dt * 0.5 >= *opt.seconds) break;
        eng.Step(dt);
        ++frames;
    }
    engine::Log::Info("tdgame: ran ", frames, " frames");
    settings->Save();
    return 0;
}
