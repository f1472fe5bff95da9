// Fuzzes the JSON record reader: any text either raises RecordError or reads into a record
// that writes again, and what it writes reads back to the same text (read-write-read).
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "FuzzRecord.h"
#include "engine/storage/JsonRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::Record first;
    try {
        engine::ReadJsonRecord(text, first);
    } catch (const engine::RecordError&) {
        return 0;
    }
    std::string written;
    try {
        written = engine::WriteJsonRecord(first);
    } catch (const engine::RecordError& e) {
        std::fprintf(stderr, "a record that reads cannot be written: %s\n", e.what());
        std::abort();
    }
    try {
        const auto second = engine::ReadJsonRecord<fuzz::Record>(written);
        if (engine::WriteJsonRecord(second) != written) {
            std::fprintf(stderr, "written text reads back differently:\n%s\n", written.c_str());
            std::abort();
        }
    } catch (const engine::RecordError& e) {
        std::fprintf(stderr, "written text does not read back: %s\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    return 0;
}
