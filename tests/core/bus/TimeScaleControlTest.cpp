/*
 * Sends speeds over the bus to a TimeScaleControl, lets a frame pass and reads the engine's time
 * scale, covering pause, resume, reapplication and unsubscribing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/TimeScaleControl.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Negative infinity is the message value that asks for the speed held before the pause.
constexpr float kResume = -std::numeric_limits<float>::infinity();

class TimeScale : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        control = Make("speed")->AddComponent<TimeScaleControl>();
        Step(1);
    }
    void Send(float v) {
        Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, v);
        Step(1);
    }
    float EngineScale() const { return engine.time().timeScale; }
    TimeScaleControl* control = nullptr;
};

TEST_F(TimeScale, PauseAndResumeSequences) {
    struct Case {
        std::vector<float> sends;
        float expected;
    };
    // A second pause and a resume before any pause both come back to the running speed.
    const Case cases[] = {
        {{2.0f, 0.0f, kResume}, 2.0f},
        {{1.0f, 0.0f, 0.0f, kResume}, 1.0f},
        {{kResume}, 1.0f},
        {{0.5f}, 0.5f},
        {{0.5f, 0.0f, kResume}, 0.5f},
        {{2.0f, 0.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        // One control serves all cases, so both its speed and the remembered one are reset;
        // otherwise a lone resume would return to the previous case's speed.
        control->SetTimeScale(1.0f);
        control->timeScaleBeforeZero = 1.0f;
        for (float v : c.sends) Send(v);
        EXPECT_FLOAT_EQ(EngineScale(), c.expected);
    }
}

TEST_F(TimeScale, ReappliesItsSpeedAndUnsubscribesWhenDestroyed) {
    // The scale is changed behind the control's back; one frame later its own speed is in force
    // again.
    engine.time().timeScale = 0.0f;
    Step(1);
    EXPECT_FLOAT_EQ(EngineScale(), 1.0f);
    DestroyImmediate(control->gameObject());
    // The default mode throws without a listener, which proves the subscription is gone.
    EXPECT_THROW(Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, 1.0f), MessengerInternal::BroadcastException);
}

} // namespace
