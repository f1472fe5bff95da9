// Fuzzes the settings file: any bytes as settings.sqlite3 either open (a damaged file kept
// aside, fresh settings started) or raise StorageError; what opens then saves and reads back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Settings.h"
#include "engine/util/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        engine::Log::SetQuiet(true);
        // In memory where the system has it: every save syncs the file to disk.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("tdgame-fuzz-settings-" + std::to_string(getpid()));
        fs::create_directories(d);
        static fs::path made = d;
        std::atexit([] { std::error_code ec; fs::remove_all(made, ec); });
        return d;
    }();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const fs::path file = dir / "settings.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<engine::Settings> s;
    try {
        s = engine::Settings::OpenFileOrStartFresh(file);
    } catch (const engine::StorageError&) {
        return 0;
    }
    // Whatever was read keeps its type; a write after it is durable.
    s->SetString("fuzz", "value");
    s->SetInt("count", 7);
    if (!s->Save()) return 0;
    s.reset();
    try {
        auto again = engine::Settings::OpenFile(file);
        if (again->GetString("fuzz") != "value" || again->GetInt("count") != 7) {
            std::fprintf(stderr, "a saved value did not read back\n");
            std::abort();
        }
    } catch (const engine::StorageError& e) {
        std::fprintf(stderr, "a file this game saved does not open: %s\n", e.what());
        std::abort();
    }
    return 0;
}
