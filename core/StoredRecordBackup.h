#pragma once
// A stored record that cannot be read is copied aside before anything may
// write over its key, so the player's data can still be recovered by hand.
#include <string>

namespace game {

class StoredRecordBackup {
public:
    // Stores `text` under "<key>_unreadable" (or "<key>_unreadable_2", ... when that key already
    // holds another text) and returns the key used. Flushes, so the copy outlives a crash.
    static std::string KeepAside(const std::string& key, const std::string& text);
};

} // namespace game
