#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SmoothTime : public testing_support::EngineFixture {};

TEST_F(SmoothTime, TheSmoothedFrameTimeFollowsTheScaledDeltaWithoutItsSpikes) {
    Step(1, 0.02f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f); // the first frame sets it
    Step(1, 0.12f);                                  // one slow frame moves it a fifth of the way
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.12f);
    Step(60, 0.02f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-5f);
    // Game time: a paused game's smoothed time falls to 0, double speed doubles it.
    Time::SetTimeScale(0.0f);
    Step(60, 0.02f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.0f, 1e-5f);
    Time::SetTimeScale(2.0f);
    Step(60, 0.02f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.04f, 1e-5f);
}

} // namespace
