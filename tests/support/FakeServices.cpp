/*
 * Creates the recording fakes and gives them to one Services object, keeping references for tests.
 */
#include "support/FakeServices.h"

namespace testing_support {

FakeServices::FakeServices(engine::BuildSettings buildSettings)
    : FakeServices(std::make_unique<RecordingGameServices>(), std::make_unique<RecordingRewardedVideo>(),
                   std::make_unique<RecordingPhoneSystem>(), std::move(buildSettings)) {}

// The references bind before the moves, being declared before services_; moving a unique_ptr
// leaves its object in place.
FakeServices::FakeServices(std::unique_ptr<RecordingGameServices> g, std::unique_ptr<RecordingRewardedVideo> v,
                           std::unique_ptr<RecordingPhoneSystem> p, engine::BuildSettings b)
    : games(*g), video(*v), phone(*p),
      services_(std::make_unique<engine::Services>(std::move(g), std::move(v), std::move(p), std::move(b))) {}

} // namespace testing_support
