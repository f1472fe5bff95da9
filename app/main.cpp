// tdgame: the game executable.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ContentSetup.h"
#include "app/FrameLoop.h"
#include "app/GameTypes.h"
#include "app/Options.h"
#include "core/DeveloperTools.h"
#include "engine/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLocation.h"
#include "engine/loop/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Settings.h"
#include "engine/text/TextStartup.h"
#include "engine/ui/UIInput.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {
// The first scene of the game.
const char* const kStartScene = "Loader";
// The handler does nothing but store to this flag, so no cleanup runs in signal context. main
// hands the flag to RunFrames by reference and does its own finishing work after that call
// returns.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

// A variable that is set but empty counts as unset: DISPLAY="" with no WAYLAND_DISPLAY gives
// false. One non-empty variable of the two is enough.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

// Returns the exit status so that main can end with "return Fail(...)". Status 1 stands for a
// failed start, while a command line that cannot be parsed gives 2.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tdgame: %s\n", message.c_str());
    return 1;
}

// The stored settings; a damaged file is kept aside and the game starts fresh.
std::unique_ptr<engine::Settings> OpenSettings(const app::Options& opt, std::string& error) {
    // An exception becomes a null pointer plus a text in error, so main handles this step with the
    // same test as the content lookup.
    try {
        return engine::Settings::OpenFileOrStartFresh(engine::SettingsFile(opt.dataDir));
    } catch (const std::exception& e) {
        error = std::string("cannot open the stored settings: ") + e.what();
        return nullptr;
    }
}

std::optional<engine::BuildSettings> LoadBuildSettings(std::string& error) {
    // Only BuildSettingsError becomes a text and an empty optional; an exception of another type
    // passes through to the caller.
    try {
        return engine::BuildSettings::Load(engine::BuildSettings::DefaultFile());
    } catch (const engine::BuildSettingsError& e) {
        error = std::string("bad build settings: ") + e.what();
        return std::nullopt;
    }
}

// A window where a display takes one; otherwise the null backends stay.
engine::SdlRenderBackend* OpenWindow(engine::Engine& eng) {
    auto backend = engine::SdlRenderBackend::OpenWindow(eng, "tdgame");
    if (!backend) {
        engine::Log::Warning("tdgame: no window could be opened; running headless");
        return nullptr;
    }
    // Taken before the move below, which leaves backend empty. The render system owns the backend
    // from then on, so this pointer must not be deleted and is good only while that system keeps
    // the backend.
    engine::SdlRenderBackend* window = backend.get();
    eng.System<engine::RenderSystem>().SetBackend(std::move(backend));
    // Reached only once a window exists, so a run that stays headless opens no mixer.
    eng.System<engine::AudioSystem>().OpenSdlMixer();
    return window;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tdgame: %s\n%s\n", parsed.error.c_str(), app::UsageLine().c_str());
        return 2;
    }
    // Refers into parsed, which lives until main returns.
    const app::Options& opt = *parsed.options;
    // Help and version return before a signal handler is set or content and settings are opened,
    // so they work without a content folder.
    if (opt.help) {
        std::printf("%s", app::HelpText().c_str());
        return 0;
    }
    if (opt.version) {
        std::printf("%s", app::VersionText().c_str());
        return 0;
    }
    engine::Log::SetEchoInfo(opt.verbose);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Seeded before the engine exists and before the scene loads, so random draws made while
    // loading follow the given seed too.
    if (opt.seed) engine::Random::InitState(*opt.seed);
    game::DeveloperTools::SetFlag(opt.developer);

    // Shared by the three steps below; it is read only after a step has reported failure.
    std::string error;
    const auto content = engine::LocateContent(opt.contentDir, engine::ExecutableDirectory(), error);
    if (!content) return Fail(error);
    app::UseContentFolder(*content);
    std::optional<engine::BuildSettings> buildSettings = LoadBuildSettings(error);
    if (!buildSettings) return Fail(error);
    std::unique_ptr<engine::Settings> settings = OpenSettings(opt, error);
    if (!settings) return Fail(error);
    // Numbers in the environment's culture and the player's language before any screen shows a text.
    engine::StartText(settings->GetString("current_language"));

    const bool wantWindow = !opt.headless && HasDisplay();
    // The build settings are moved out here, so buildSettings must not be read afterwards. The
    // stored settings stay owned by main, which saves them at the end. Being declared before eng,
    // services is destroyed after it.
    auto services = engine::Services::MakeLocal(*settings, std::move(*buildSettings), /*headless=*/!wantWindow);

    // Both registrations come before the scene load, because component classes are looked up by
    // their registered names.
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Engine eng;
    eng.time().timeScale = opt.speed;
    engine::SdlRenderBackend* window = wantWindow ? OpenWindow(eng) : nullptr;
    eng.System<engine::UIInput>(); // taps on world objects are routed even without a UI
    const std::string scene = opt.scene.empty() ? kStartScene : opt.scene;
    engine::SceneLoadResult loaded = eng.System<engine::SceneManager>().LoadSceneNow(scene);
    // This return skips the Save at the end, as do the earlier failures.
    if (!loaded.ok()) {
        std::fprintf(stderr, "tdgame: scene '%s' could not be loaded\n%s\n", scene.c_str(), loaded.message().c_str());
        return 1;
    }
    const int64_t frames = app::RunFrames(eng, opt, window, g_stop);
    engine::Log::Info("tdgame: ran ", frames, " frames");
    int status = 0;
    // Taken after the last frame, while eng still holds the scene. A failed write changes the exit
    // status only; the settings below are saved all the same.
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
