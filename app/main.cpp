// tdgame: the game executable.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/Options.h"
#include "core/DeveloperTools.h"
#include "app/GameTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/EngineTypes.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Settings.h"
#include "engine/text/TextStartup.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UIInput.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {
// The first scene of the game.
const char* const kStartScene = "Loader";
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}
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
    game::DeveloperTools::SetFlag(opt.developer);

    std::unique_ptr<engine::Settings> settings;
    try {
        settings = engine::Settings::OpenFile(engine::SettingsFile(opt.dataDir));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tdgame: cannot open the stored settings: %s\n", e.what());
        return 1;
    }
    // Numbers in the environment's culture and the player's language before any screen shows a text.
    engine::StartText(settings->GetString("current_language"));
    const bool wantWindow = !opt.headless && HasDisplay();
    auto services = engine::Services::MakeLocal(*settings, engine::BuildSettings::Load(engine::BuildSettings::DefaultFile()),
                                                /*headless=*/!wantWindow);

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Engine eng;
    eng.time().timeScale = opt.speed;
    // The window when a display takes one; otherwise the null backends stay.
    engine::SdlRenderBackend* window = nullptr;
    if (wantWindow) {
        if (auto backend = engine::SdlRenderBackend::OpenWindow(eng, "tdgame")) {
            window = backend.get();
            eng.System<engine::RenderSystem>().SetBackend(std::move(backend));
            eng.System<engine::AudioSystem>().OpenSdlMixer();
        } else {
            engine::Log::Warning("tdgame: no window could be opened; running headless");
        }
    }
    eng.System<engine::UIInput>(); // taps on world objects are routed even without a UI
    const std::string scene = opt.scene.empty() ? kStartScene : opt.scene;
    engine::SceneLoadResult loaded = eng.System<engine::SceneManager>().LoadSceneNow(scene);
    if (!loaded.ok()) {
        std::fprintf(stderr, "tdgame: scene '%s' could not be loaded\n%s\n", scene.c_str(), loaded.message().c_str());
        return 1;
    }
    const float fixedDt = 1.0f / 60.0f;
    // Headless runs step by the fixed delta; a window steps by the real time between frames.
    const bool realTime = window && !opt.fixedDt;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    int64_t frames = 0;
    while (!g_stop && !eng.quitRequested()) {
        if (opt.frames && frames >= *opt.frames) break;
        if (window && !window->PumpEvents(eng.System<engine::InputSystem>())) break;
        float dt = fixedDt;
        if (realTime) {
            Clock::time_point now = Clock::now();
            dt = frames == 0 ? fixedDt : std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (opt.seconds && eng.time().realtimeSinceStartup + dt * 0.5 >= *opt.seconds) break;
        eng.Step(dt);
        ++frames;
        // Without vsync a window would spin: hold it near 60 frames a second.
        if (window && !window->vsync()) {
            float spent = std::chrono::duration<float>(Clock::now() - last).count();
            if (realTime && spent < fixedDt) SDL_Delay(static_cast<Uint32>((fixedDt - spent) * 1000.0f));
            else if (!realTime) SDL_Delay(static_cast<Uint32>(fixedDt * 1000.0f));
        }
    }
    engine::Log::Info("tdgame: ran ", frames, " frames");
    int status = 0;
    if (!opt.screenshot.empty()) {
        if (engine::SdlRenderBackend::SaveScreenshot(eng, opt.screenshot)) {
            engine::Log::Info("tdgame: wrote ", opt.screenshot);
        } else {
            std::fprintf(stderr, "tdgame: cannot write the screenshot '%s'\n", opt.screenshot.c_str());
            status = 1;
        }
    }
    settings->Save();
    return status;
}
