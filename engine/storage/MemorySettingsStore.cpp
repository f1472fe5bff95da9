/*
 * Applies each commit to a plain map; the crashed check comes first, so a dropped commit neither
 * counts as a save nor uses up a pending failure.
 */
#include "engine/storage/MemorySettingsStore.h"

namespace engine {

SettingsMap MemorySettingsStore::Load() { return durable_; }

void MemorySettingsStore::Commit(bool clearFirst, const std::vector<SettingsChange>& changes) {
    if (crashed_) return;
    if (failures_ > 0) {
        --failures_;
        throw StorageError("memory store: commit refused");
    }
    if (clearFirst) durable_.clear();
    for (const SettingsChange& c : changes) {
        if (c.value) durable_[c.key] = *c.value;
        else durable_.erase(c.key);
    }
    ++saves_;
}

} // namespace engine
