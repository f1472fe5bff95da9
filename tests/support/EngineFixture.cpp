#include "support/EngineFixture.h"

namespace testing_support {

EngineFixture::EngineFixture() { engine::Log::SetQuiet(true); }

EngineFixture::~EngineFixture() = default;

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
}

void EngineFixture::StepSeconds(float seconds, float dt) { engine.Run(seconds, dt); }

} // namespace testing_support
