/*
 * Prepares logging and type registration for a test, then advances its engine by frame count or by
 * seconds.
 */
#include "support/EngineFixture.h"

#include "app/GameTypes.h"
#include "engine/EngineTypes.h"

namespace testing_support {

EngineFixture::EngineFixture() {
    // The members, engine included, are already built here.
    engine::Log::SetQuiet(true);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
}

void EngineFixture::StepSeconds(float seconds, float dt) { engine.Run(seconds, dt); }

} // namespace testing_support
