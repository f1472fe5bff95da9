/*
 * Simulates restarts by replacing the Settings object over one kept store.
 */
#include "support/MemorySettings.h"

namespace testing_support {

MemorySettings::MemorySettings()
    : store_(std::make_shared<engine::MemorySettingsStore>()), settings_(std::make_unique<engine::Settings>(store_)) {}

void MemorySettings::Crash() {
    // Set only while the old Settings is destroyed.
    store_->SetCrashed(true);
    settings_.reset();
    store_->SetCrashed(false);
    settings_ = std::make_unique<engine::Settings>(store_);
}

void MemorySettings::Restart() {
    // Without this reset, the new Settings would be built before the old one is destroyed.
    settings_.reset();
    settings_ = std::make_unique<engine::Settings>(store_);
}

} // namespace testing_support
