/*
 * Wraps the JSON library's writing and parsing so that its exceptions come out as RecordError,
 * with the path of the record in front.
 */
#include "engine/storage/JsonRecord.h"

namespace engine::jsonrecord {

void Fail(const Path& path, const std::string& what) { throw RecordError(path.str() + ": " + what); }

std::string Dump(const RecordJson& j, const Path& root) {
    try {
        return j.dump();
    } catch (const nlohmann::json::exception& e) {
        Fail(root, std::string("cannot be written: ") + e.what());
    }
}

RecordJson Parse(std::string_view text, const Path& root) {
    // Tested first so that empty text gets its own message, not a parser error.
    if (text.empty()) Fail(root, "the text is empty");
    try {
        return RecordJson::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        Fail(root, std::string("not JSON: ") + e.what());
    }
}

} // namespace engine::jsonrecord
