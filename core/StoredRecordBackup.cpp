#include "core/StoredRecordBackup.h"

#include "engine/storage/Settings.h"

namespace game {

std::string StoredRecordBackup::KeepAside(const std::string& key, const std::string& text) {
    engine::Settings& s = engine::Settings::Current();
    const std::string base = key + "_unreadable";
    std::string backup = base;
    // An earlier copy of another text stays; the same text is kept once.
    for (int n = 2; s.HasKey(backup) && s.GetString(backup) != text; ++n) backup = base + "_" + std::to_string(n);
    s.SetString(backup, text);
    s.Save();
    return backup;
}

} // namespace game
