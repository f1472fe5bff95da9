// Fuzzes the XML record reader: any text either raises RecordError or reads into a record
// that writes again, and what it writes reads back to the same text (read-write-read).
#include <cstdint>
#include <string>

#include "FuzzRecord.h"
#include "engine/storage/XmlRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ReadWriteRead<fuzz::XmlRecord>(
        std::string(reinterpret_cast<const char*>(data), size),
        [](const std::string& text, fuzz::XmlRecord& r) { engine::ReadXmlRecord(text, r); },
        [](const fuzz::XmlRecord& r) { return engine::WriteXmlRecord(r); });
}
