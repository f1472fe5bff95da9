/*
 * Runs coroutine routines on components through whole engine frames and checks in which frame, and
 * in what order, each wait resumes. The routines append lines to a log on their component, several
 * with the frame number, and a test steps the engine and compares that log. A static count of live
 * probes shows when a coroutine frame is really destroyed, which the log cannot tell. StartRoutine
 * runs a routine up to its first unfinished wait before it returns, so some checks hold before a
 * step is taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts live routine frames: a local of this type lives as long as its frame.
struct FrameProbe {
    // Shared by the tests here and not reset between them, so a probed frame left alive by one
    // test would spoil the counts of the next.
    static inline int alive = 0;
    FrameProbe() { ++alive; }
    ~FrameProbe() { --alive; }
};

class Host : public Component {
public:
    std::vector<std::string> log;
    Routine WaitGame(double s) {
        FrameProbe probe;
        co_await Seconds{s};
        log.push_back("game " + std::to_string(Time::frameCount()));
    }
    Routine WaitReal(double s) {
        FrameProbe probe;
        co_await RealSeconds{s};
        log.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Child(int n) {
        FrameProbe probe;
        co_await Frames{n};
        log.push_back("child done");
    }
    // Has no probe of its own: while it waits inside Child, the pair adds one to
    // FrameProbe::alive, not two.
    Routine Parent() {
        log.push_back("parent start");
        co_await Child(2);
        log.push_back("parent resumed");
    }
    Routine Forever() {
        FrameProbe probe;
        while (true) co_await NextFrame{};
    }
    Routine Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // Asks, in one run, whether it was stopped before and after its own handle is stopped;
    // `stopInside` stops it from within (as a handler it calls might), a nested routine asks too.
    RoutineHandle self;
    bool stopInside = false;
    Routine AskStopped() {
        // This wait lets StartRoutine return first, so the test has stored the handle in `self`
        // before the stop below uses it.
        co_await NextFrame{};
        log.push_back((co_await WasStopped{}) ? "stopped" : "running");
        // Stopping itself does not cut the routine off here. It runs on, through the nested
        // routine, to its next frame wait and is not resumed from that one.
        if (stopInside) StopRoutine(self);
        co_await AskFromChild();
        log.push_back("after the stop");
        co_await NextFrame{};
        log.push_back("never");
    }
    // Nothing stops this routine directly; it answers for the outer routine that awaits it.
    Routine AskFromChild() { log.push_back((co_await WasStopped{}) ? "child: stopped" : "child: running"); co_return; }
    bool flag = false;
    Routine WaitFlag() {
        // The condition reads `flag` through `this`, so the wait must not outlive the component.
        co_await Until{[this] { return flag; }};
        log.push_back("flag");
    }
};

// Begins a zero-second wait from inside its own Update, once.
class UpdateStarter : public Component {
public:
    std::vector<std::string> log;
    int64_t startedIn = -1;
    void Update() override {
        // startedIn is -1 until the first Update, so later frames do not begin a second wait.
        if (startedIn >= 0) return;
        startedIn = Time::frameCount();
        (void)StartRoutine(ZeroWait());
    }
    Routine ZeroWait() {
        co_await Seconds{0.0};
        log.push_back("resumed " + std::to_string(Time::frameCount()));
    }
};

// Several routines whose resume order within one frame is visible in one shared log.
class Ordered : public Component {
public:
    std::vector<std::string> log;
    Routine EachFrame(std::string name, int times) {
        for (int i = 0; i < times; ++i) {
            co_await NextFrame{};
            log.push_back(name + std::to_string(Time::frameCount()));
        }
    }
    Routine AfterFrames(std::string name, int n) {
        co_await Frames{n};
        log.push_back(name + std::to_string(Time::frameCount()));
    }
};

// In the tests a bare `log` is the fixture's record of engine messages, while `h->log` holds the
// lines the routines wrote.
class Routines : public testing_support::EngineFixture {};

TEST_F(Routines, ZeroSecondWaitBegunDuringUpdateResumesNextFrame) {
    auto* h = Make()->AddComponent<UpdateStarter>();
    Step(1);
    ASSERT_GE(h->startedIn, 0);
    EXPECT_TRUE(h->log.empty()); // not in the frame whose Update began it
    Step(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"resumed " + std::to_string(h->startedIn + 1)}));
}

TEST_F(Routines, WaitingRoutinesResumeInTheOrderTheyBeganWaiting) {
    auto* h = Make()->AddComponent<Ordered>();
    const int64_t f0 = Time::frameCount();
    auto at = [&](const char* name, int64_t d) { return name + std::to_string(f0 + d); };
    (void)h->StartRoutine(h->AfterFrames("late", 2)); // waits on while the others resume and wait again
    (void)h->StartRoutine(h->EachFrame("a", 2));
    (void)h->StartRoutine(h->EachFrame("b", 2));
    (void)h->StartRoutine(h->EachFrame("c", 2));
    // Frame f0+1 resumes a, b and c, which wait again, while "late" has one frame to go. In frame
    // f0+2 "late" is the oldest wait, so it comes first.
    Step(2);
    // Routines still waiting come before those that began their wait again in the same pass.
    EXPECT_EQ(h->log, (std::vector<std::string>{at("a", 1), at("b", 1), at("c", 1), at("late", 2), at("a", 2),
                                                at("b", 2), at("c", 2)}));
}

TEST_F(Routines, GameSecondsStopWhilePausedRealSecondsGoOn) {
    auto* h = Make()->AddComponent<Host>();
    (void)h->StartRoutine(h->WaitGame(0.5));
    (void)h->StartRoutine(h->WaitReal(0.5));
    engine.time().timeScale = 0.0f;
    Step(40, 0.025f); // 1 s real, no game time
    // 0.5 s at 0.025 s a frame is 20 frames. The game wait has made no progress in all 40.
    EXPECT_EQ(h->log, (std::vector<std::string>{"real 20"}));
    engine.time().timeScale = 1.0f;
    Step(20, 0.025f);
    // 40 paused frames plus the 20 that the game wait needs once time runs again.
    EXPECT_EQ(h->log, (std::vector<std::string>{"real 20", "game 60"}));
    EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(Routines, NestedRoutineRunsAtOnceAndResumesItsParent) {
    auto* h = Make()->AddComponent<Host>();
    (void)h->StartRoutine(h->Parent());
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent start"}));
    Step(1);
    // Child waits two frames, so the first step adds nothing.
    EXPECT_EQ(h->log.size(), 1u);
    Step(1);
    // The parent goes on in the same frame in which its child ends, not one later.
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent start", "child done", "parent resumed"}));
}

TEST_F(Routines, RoutineDiesWithItsObjectMidWait) {
    auto* go = Make();
    auto* h = go->AddComponent<Host>();
    RoutineHandle handle = h->StartRoutine(h->Forever());
    (void)h->StartRoutine(h->Parent()); // waiting inside a child
    Step(1);
    // One probe belongs to Forever and one to the Child that Parent awaits.
    EXPECT_EQ(FrameProbe::alive, 2);
    EXPECT_TRUE(handle.running());
    Destroy(go);
    EXPECT_EQ(FrameProbe::alive, 2); // deferred to the end of the frame
    Step(1);
    // The nested frame goes too, although only its parent was started on the component.
    EXPECT_EQ(FrameProbe::alive, 0);
    EXPECT_FALSE(handle.running());
    Step(3); // nothing left to resume
}

TEST_F(Routines, DeactivationEndsRoutinesDisablingDoesNot) {
    auto* go = Make();
    auto* h = go->AddComponent<Host>();
    (void)h->StartRoutine(h->Forever());
    h->SetEnabled(false);
    Step(1);
    EXPECT_EQ(h->RunningRoutineCount(), 1u);
    go->SetActive(false);
    // Checked without a step: deactivation destroys the frames at once, unlike Destroy.
    EXPECT_EQ(FrameProbe::alive, 0);
    EXPECT_EQ(h->RunningRoutineCount(), 0u);
    // An inactive object cannot start routines.
    RoutineHandle none = h->StartRoutine(h->Forever());
    EXPECT_FALSE(none.running());
    EXPECT_EQ(log.Count(LogLevel::Error, "inactive"), 1);
}

TEST_F(Routines, StopRoutineAndExceptions) {
    auto* h = Make()->AddComponent<Host>();
    RoutineHandle a = h->StartRoutine(h->Forever());
    (void)h->StartRoutine(h->Thrower());
    h->StopRoutine(a);
    // Thrower has no probe, so zero means that Forever's frame went during the StopRoutine call
    // itself.
    EXPECT_EQ(FrameProbe::alive, 0);
    Step(1);
    // The exception ends its routine and becomes an error line; it does not escape from Step.
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
    EXPECT_EQ(h->RunningRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineCanAskWhetherItWasStopped) {
    for (bool stop : {false, true}) {
        auto* h = Make()->AddComponent<Host>();
        h->stopInside = stop;
        h->self = h->StartRoutine(h->AskStopped());
        // The first step runs both questions, the second would log "never", and the third shows
        // that nothing more follows.
        Step(3);
        const std::vector<std::string> expected =
            stop ? std::vector<std::string>{"running", "child: stopped", "after the stop"}
                 : std::vector<std::string>{"running", "child: running", "after the stop", "never"};
        EXPECT_EQ(h->log, expected) << stop;
    }
}

TEST_F(Routines, UntilChecksEachFrameAndPassesAtOnceWhenTrue) {
    auto* h = Make()->AddComponent<Host>();
    (void)h->StartRoutine(h->WaitFlag());
    Step(3);
    EXPECT_TRUE(h->log.empty());
    h->flag = true;
    Step(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"flag"}));
    (void)h->StartRoutine(h->WaitFlag());
    // No step in between: a condition that already holds does not suspend the routine, so the
    // second line is there when StartRoutine returns.
    EXPECT_EQ(h->log.size(), 2u);
}

} // namespace
