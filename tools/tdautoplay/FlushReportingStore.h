#pragma once
// A settings store that tells about every flush it makes durable: one line
// "flush N {json}" with the changes before the commit, and "flushed N" once
// the commit has returned, so a process watching the output knows what must
// survive a kill from then on.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace autoplay {

class FlushReportingStore : public engine::SettingsStore {
public:
    FlushReportingStore(std::shared_ptr<engine::SettingsStore> inner, std::FILE* out);

    engine::SettingsMap Load() override { return inner_->Load(); }
    void Commit(bool clearFirst, const std::vector<engine::SettingsChange>& changes) override;
    std::string Describe() const override { return inner_->Describe(); }

    // The changes of one flush as the "flush" line carries them.
    static std::string ChangesJson(bool clearFirst, const std::vector<engine::SettingsChange>& changes);
    int flushes() const { return seq_; }

private:
    std::shared_ptr<engine::SettingsStore> inner_;
    std::FILE* out_;
    int seq_ = 0;
};

} // namespace autoplay
