/*
 * Runs app::RunFrames on the fixture's engine and checks the frame count it returns when a frame
 * or seconds limit, the Escape key or the stop flag ends the run.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "app/FrameLoop.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

namespace {

class FrameLoop : public testing_support::EngineFixture {
protected:
    int64_t Run(const app::Options& opt) { return app::RunFrames(engine, opt, nullptr, stop); }
    std::atomic<bool> stop{false};
};

} // namespace

TEST_F(FrameLoop, StopsAtTheFlagsLimits) {
    // Headless seconds count fixed frames of 1/60 s, whatever the game speed.
    app::Options seconds;
    seconds.seconds = 0.5;
    // If scaled time were counted, four times 1/60 s per frame would reach 0.5 s after about 8
    // frames, not 30.
    engine.time().timeScale = 4.0f;
    EXPECT_EQ(Run(seconds), 30);
    app::Options frames;
    frames.frames = 7;
    EXPECT_EQ(Run(frames), 7);
}

TEST_F(FrameLoop, EscapeLeavesTheGame) {
    app::Options opt;
    opt.frames = 100;
    app::Options three;
    three.frames = 3;
    EXPECT_EQ(Run(three), 3);
    engine.System<engine::InputSystem>().QueueKey(engine::KeyCode::Escape, true);
    EXPECT_EQ(Run(opt), 1);
    // Another key does not.
    engine.System<engine::InputSystem>().QueueKey(engine::KeyCode::Escape, false);
    engine.System<engine::InputSystem>().QueueKey(engine::KeyCode::Space, true);
    opt.frames = 5;
    EXPECT_EQ(Run(opt), 5);
}

TEST_F(FrameLoop, ASignalStopsIt) {
    // The flag is up before the call, so no frame is counted, whereas an Escape press still counts
    // one.
    stop = true;
    app::Options opt;
    opt.frames = 5;
    EXPECT_EQ(Run(opt), 0);
}
