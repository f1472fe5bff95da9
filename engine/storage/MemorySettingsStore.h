#pragma once
// A settings store in memory, for tests: it counts the commits (one per
// Settings::Save), shows what is durable, and can act as a crashed process
// whose later commits never arrive, or as a failing disk.
#include "engine/storage/SettingsStore.h"

namespace engine {

class MemorySettingsStore : public SettingsStore {
public:
    SettingsMap Load() override;
    void Commit(bool clearFirst, const std::vector<SettingsChange>& changes) override;
    std::string Describe() const override { return "memory"; }

    // Number of commits made, failed ones left out.
    int saves() const { return saves_; }
    void ResetSaveCount() { saves_ = 0; }
    // What a new Settings over this store would read.
    const SettingsMap& durable() const { return durable_; }
    // While set, commits are dropped without a word, as after a kill.
    void SetCrashed(bool crashed) { crashed_ = crashed; }
    // The next `count` commits raise StorageError.
    void FailNextCommits(int count) { failures_ = count; }

private:
    SettingsMap durable_;
    int saves_ = 0;
    int failures_ = 0;
    bool crashed_ = false;
};

} // namespace engine
