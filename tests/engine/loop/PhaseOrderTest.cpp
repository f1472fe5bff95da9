/*
 * Checks the order in which a frame runs its phases: components and a routine append lines to one
 * shared trace, and the tests compare it with the expected sequence or count lines in it. Each
 * line begins with the frame number, so a call in the right order but the wrong frame is caught
 * too. The fixture clears the trace before each test. Objects made outside a batch awaken at once
 * in frame 0, and Step then runs frames of a chosen length, which decides how many fixed steps
 * fall into them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

void Trace(const std::string& what) { g_trace.push_back(std::to_string(Time::frameCount()) + " " + what); }

// Overrides all three per-frame methods, so it takes part in every pass. The tag tells several
// recorders apart, but it is set after AddComponent returns: on an active object outside a batch,
// Awake and OnEnable are still traced as "r".
class Recorder : public Component {
public:
    std::string tag = "r";
    void Awake() override { Trace(tag + ".Awake"); }
    void OnEnable() override { Trace(tag + ".OnEnable"); }
    void Start() override { Trace(tag + ".Start"); }
    void FixedUpdate() override { Trace(tag + ".FixedUpdate"); }
    void Update() override { Trace(tag + ".Update"); }
    void LateUpdate() override { Trace(tag + ".LateUpdate"); }
    void OnDisable() override { Trace(tag + ".OnDisable"); }
    void OnDestroy() override { Trace(tag + ".OnDestroy"); }
};

class Waiter : public Component {
public:
    // Each wait resumes in a different phase, so the three lines show where routines fit between
    // the component calls.
    Routine Run() {
        co_await NextFixedStep{};
        Trace("fixed-step routine");
        co_await NextFrame{};
        Trace("next-frame routine");
        co_await EndOfFrame{};
        Trace("end-of-frame routine");
    }
};

// Counts the per-pass calls of a component that has no Update of its own.
class NoUpdate : public Component {
public:
    void Start() override { Trace("NoUpdate.Start"); }
};

class PhaseOrder : public testing_support::EngineFixture {
protected:
    void SetUp() override { g_trace.clear(); }
};

TEST_F(PhaseOrder, OneFrameRunsThePhasesInOrder) {
    auto* go = Make("a");
    go->AddComponent<Recorder>();
    auto* w = go->AddComponent<Waiter>();
    // Frame 0 is creation time: Awake and OnEnable run at once.
    (void)w->StartRoutine(w->Run());
    Step(1, 0.02f); // exactly one fixed step
    Step(1, 0.01f); // no fixed step
    // The fixed-step routine follows FixedUpdate in frame 1. Its next wait then skips the rest of
    // that frame and resumes after Update in frame 2, and the last one ends after LateUpdate of
    // that same frame.
    const std::vector<std::string> expected = {
        "0 r.Awake",
        "0 r.OnEnable",
        "1 r.Start",
        "1 r.FixedUpdate",
        "1 fixed-step routine",
        "1 r.Update",
        "1 r.LateUpdate",
        "2 r.Update",
        "2 next-frame routine",
        "2 r.LateUpdate",
        "2 end-of-frame routine",
    };
    EXPECT_EQ(g_trace, expected);
}

TEST_F(PhaseOrder, ObjectActivatedDuringUpdateStartsBeforeLateUpdate) {
    struct Activator : Component {
        GameObject* target = nullptr;
        void Update() override {
            // The check on activeSelf makes this a single activation, however many frames run.
            if (target && !target->activeSelf()) target->SetActive(true);
        }
    };
    auto* late = Make("late");
    // Deactivated before the component is added, so Awake is held back and already sees the tag
    // "late".
    late->SetActive(false);
    late->AddComponent<Recorder>()->tag = "late";
    auto* driver = Make("driver");
    driver->AddComponent<Activator>()->target = late;
    Step(1, 0.01f);
    // There is no late.Update: the object joined while that pass was running and takes part from
    // LateUpdate on.
    const std::vector<std::string> expected = {"1 late.Awake", "1 late.OnEnable", "1 late.Start", "1 late.LateUpdate"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(PhaseOrder, ComponentsWithoutPerFrameWorkAreSkippedAndStartRunsOnce) {
    auto* go = Make();
    auto* r = go->AddComponent<Recorder>();
    go->AddComponent<NoUpdate>();
    // With no pass flags set, the type has no per-frame method to be called for, though its Start
    // still runs.
    EXPECT_EQ(ComponentTypeOf<NoUpdate>().passes, 0u);
    EXPECT_EQ(ComponentTypeOf<Recorder>().passes, PassFixedUpdate | PassUpdate | PassLateUpdate);
    Step(1, 0.01f);
    // Both ways of switching off are tried, the whole object and then the single component.
    go->SetActive(false);
    go->SetActive(true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    Step(1, 0.01f);
    int starts = 0;
    for (const auto& line : g_trace)
        if (line.find(".Start") != std::string::npos) ++starts;
    EXPECT_EQ(starts, 2); // one per component, never again on re-activation
}

TEST_F(PhaseOrder, StartOrderIsParentBeforeChildrenInComponentOrder) {
    World& w = engine.world();
    // Inside the batch Awake is put off until EndBatch, so the tags are set in time and the whole
    // tree awakens together.
    w.BeginBatch();
    auto* parent = Make("p");
    parent->AddComponent<Recorder>()->tag = "p1";
    parent->AddComponent<Recorder>()->tag = "p2";
    auto* child = Make("c", &parent->transform());
    child->AddComponent<Recorder>()->tag = "c1";
    w.EndBatch();
    Step(1, 0.001f);
    std::vector<std::string> starts;
    std::vector<std::string> awakes;
    for (const auto& line : g_trace) {
        // Dropping two characters removes the frame number and the space, which holds for frames 0
        // to 9.
        if (line.ends_with(".Start")) starts.push_back(line.substr(2));
        if (line.ends_with(".Awake")) awakes.push_back(line.substr(2));
    }
    EXPECT_EQ(awakes, (std::vector<std::string>{"p1.Awake", "p2.Awake", "c1.Awake"}));
    EXPECT_EQ(starts, (std::vector<std::string>{"p1.Start", "p2.Start", "c1.Start"}));
}

TEST_F(PhaseOrder, FixedStepsFollowScaledTimeAndTheCap) {
    auto* go = Make();
    go->AddComponent<Recorder>();
    auto fixedCount = [] {
        int n = 0;
        for (const auto& l : g_trace)
            if (l.ends_with("FixedUpdate")) ++n;
        return n;
    };
    // A fixed step is 0.02 s, so 0.1 s gives 5.
    Step(1, 0.1f); // 5 steps
    EXPECT_EQ(fixedCount(), 5);
    engine.time().timeScale = 0.0f;
    g_trace.clear();
    Step(10, 0.1f);
    EXPECT_EQ(fixedCount(), 0);
    // Unscaled time runs on while the scale is 0: 0.1 s from the first frame plus 10 times 0.1 s
    // is 1.1 s.
    EXPECT_NEAR(engine.time().unscaledTime, 1.1, 1e-5);
    engine.time().timeScale = 1.0f;
    g_trace.clear();
    Step(1, 2.0f); // capped at 1/3 s of game time
    EXPECT_FLOAT_EQ(engine.time().frameDeltaTime, 1.0f / 3.0f);
    // One third of a second holds 16 whole steps of 0.02 s (0.32 s); without the cap, 2 s would
    // give 100.
    EXPECT_EQ(fixedCount(), 16);
}

} // namespace
