// Fuzzes the content loader: any bytes as a scene, a template and a data asset give
// problems or load, never a crash or an escaping exception, and nothing stays loaded.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/EngineTypes.h"
#include "engine/content/SampleTypes.h"
#include "engine/loop/Engine.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    Setup() {
        engine::Log::SetQuiet(true);
        root = fs::temp_directory_path() / ("tdgame-fuzz-content-" + std::to_string(getpid()));
        for (const char* sub : {"scenes", "templates", "assets/SampleAsset"}) fs::create_directories(root / sub);
        static fs::path made = root;
        std::atexit([] { std::error_code ec; fs::remove_all(made, ec); });
        engine::RegisterEngineTypes();
        engine::RegisterSampleTypes();
        engine = std::make_unique<engine::Engine>();
        engine->System<engine::Content>().SetRoot(root.string());
    }
};

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    // Loaded templates and assets stay for an engine's life: a fresh engine now and then bounds them.
    static unsigned long runs = 0;
    if (++runs % 500 == 0) {
        setup.engine.reset();
        setup.engine = std::make_unique<engine::Engine>();
        setup.engine->System<engine::Content>().SetRoot(setup.root.string());
    }
    engine::Content& content = setup.engine->System<engine::Content>();
    Write(setup.root / "scenes/Fuzz.json", data, size);
    content.CheckScene("Fuzz");
    // A template or asset is kept once it loads: each input gets names of its own.
    static unsigned long n = 0;
    const std::string name = "f" + std::to_string(n++);
    Write(setup.root / "templates" / (name + ".json"), data, size);
    content.CheckTemplate(name);
    Write(setup.root / "assets/SampleAsset" / (name + ".json"), data, size);
    content.CheckAsset("SampleAsset", name);
    fs::remove(setup.root / "templates" / (name + ".json"));
    fs::remove(setup.root / "assets/SampleAsset" / (name + ".json"));
    if (setup.engine->world().activeScene() && setup.engine->world().activeScene()->rootCount() != 0) {
        std::fprintf(stderr, "a checked scene left objects behind\n");
        std::abort();
    }
    return 0;
}
