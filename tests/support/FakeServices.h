#pragma once
// The outside services of a test run: recording fakes, made current while the
// object lives.
#include <memory>

#include "engine/services/Services.h"
#include "support/RecordingGameServices.h"
#include "support/RecordingPhoneSystem.h"
#include "support/RecordingRewardedVideo.h"

namespace testing_support {

class FakeServices {
public:
    explicit FakeServices(engine::BuildSettings buildSettings = {});

    RecordingGameServices& games;
    RecordingRewardedVideo& video;
    RecordingPhoneSystem& phone;

    engine::Services& services() { return *services_; }

private:
    FakeServices(std::unique_ptr<RecordingGameServices> g, std::unique_ptr<RecordingRewardedVideo> v,
                 std::unique_ptr<RecordingPhoneSystem> p, engine::BuildSettings b);
    std::unique_ptr<engine::Services> services_;
};

} // namespace testing_support
