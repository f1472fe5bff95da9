#pragma once
// In-memory stored settings for a test, current while the object lives, with
// restarts: Crash() starts a new run that keeps only what was saved, Restart()
// one after an orderly shutdown. saves() counts the flushes.
#include <memory>

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"

namespace testing_support {

class MemorySettings {
public:
    MemorySettings();

    engine::Settings& settings() { return *settings_; }
    engine::Settings* operator->() { return settings_.get(); }
    engine::MemorySettingsStore& store() { return *store_; }
    int saves() const { return store_->saves(); }

    // As if the process were killed and started again.
    void Crash();
    // As if the game were quit and started again.
    void Restart();

private:
    std::shared_ptr<engine::MemorySettingsStore> store_;
    std::unique_ptr<engine::Settings> settings_;
};

} // namespace testing_support
