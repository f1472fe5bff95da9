// uiscript: plays a scene headless and drives it like a player, taking
// screenshots on the way, so what a tap sequence shows can be looked at.
//   uiscript --scene TestLevelBuild [--data-dir DIR] [--language en] STEP...
// Steps, run in order:
//   wait:S        play S game seconds at 60 frames a second
//   click:PATH    tap the object at PATH (a UI object, or a world object through the main camera)
//   shot:FILE     render the current frame to FILE (PNG)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/EngineTypes.h"
#include "engine/loop/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/Services.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UITestDriver.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: uiscript --scene NAME [--data-dir DIR] [--language LANG] wait:S|click:PATH|shot:FILE ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string scene, dataDir, language = "en";
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--scene" || a == "--data-dir" || a == "--language") && i + 1 < argc) {
            (a == "--scene" ? scene : a == "--data-dir" ? dataDir : language) = argv[++i];
        } else if (a.find(':') != std::string::npos) {
            steps.push_back(a);
        } else {
            return Usage();
        }
    }
    if (scene.empty()) return Usage();

    std::unique_ptr<engine::Settings> settings = engine::Settings::OpenFile(engine::SettingsFile(dataDir));
    auto services = engine::Services::MakeLocal(*settings, engine::BuildSettings::Load(engine::BuildSettings::DefaultFile()),
                                                /*headless=*/true);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Engine eng;
    if (!engine::Localization::SetLanguage(language)) std::fprintf(stderr, "uiscript: no texts for '%s'\n", language.c_str());
    eng.System<engine::UIInput>();
    engine::SceneLoadResult loaded = eng.System<engine::SceneManager>().LoadSceneNow(scene);
    if (!loaded.ok()) {
        std::fprintf(stderr, "uiscript: scene '%s' could not be loaded\n%s\n", scene.c_str(), loaded.message().c_str());
        return 1;
    }
    engine::UITestDriver driver(eng);
    const float dt = 1.0f / 60.0f;
    for (const std::string& step : steps) {
        const size_t colon = step.find(':');
        const std::string verb = step.substr(0, colon), arg = step.substr(colon + 1);
        if (verb == "wait") {
            const int frames = static_cast<int>(std::atof(arg.c_str()) / dt + 0.5f);
            for (int f = 0; f < frames; ++f) eng.Step(dt);
        } else if (verb == "click") {
            if (!driver.Click(arg)) {
                std::fprintf(stderr, "uiscript: nothing to tap at '%s'\n", arg.c_str());
                return 1;
            }
            eng.Step(dt);
        } else if (verb == "shot") {
            if (!engine::SdlRenderBackend::SaveScreenshot(eng, arg)) {
                std::fprintf(stderr, "uiscript: cannot write '%s'\n", arg.c_str());
                return 1;
            }
        } else {
            std::fprintf(stderr, "uiscript: unknown step '%s'\n", step.c_str());
            return Usage();
        }
    }
    settings->Save();
    return 0;
}
