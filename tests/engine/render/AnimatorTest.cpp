/*
 * Plays one small controller through an `Animator` frame by frame and checks which clip events
 * fire, in which frame and at what game time. The fixture puts an animator and an `EventRecorder`
 * on one object; `Step` runs the engine, the animator calls the recorder, and the recorder appends
 * to `fired`, which the tests read back by name or in order. Parameters must be set before the
 * step that should use them. Steps of 0.125 s add up exactly in binary, so those tests can compare
 * times without slack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One delivered event, stamped with the frame and game time at the moment of the call, so a test
// can tell a late event from a missing one.
struct Fired {
    std::string name;
    int arg;
    int64_t frame;
    double time;
};

// Logs what reaches it and can react from inside the callback, the hardest moment for the
// animator. `log` is used unchecked, so it must be set before the first step.
class EventRecorder : public Component {
public:
    std::vector<Fired>* log = nullptr;
    std::string destroyOn; // destroys its object at once on this event
    std::string triggerOn; // fires the "Die" trigger on this event
    void OnAnimationEvent(const std::string& name, int arg) override {
        // Logged before any reaction, so an event that destroys the object still appears in the
        // list.
        log->push_back({name, arg, Time::frameCount(), Time::timeAsDouble()});
        if (name == triggerOn) GetComponent<Animator>()->SetTrigger("Die");
        // Kept last: this destroys the recorder itself, and no member may be touched afterwards.
        if (name == destroyOn) DestroyImmediate(gameObject());
    }
};

// Walk (looping, a step event at 0) -> Attack on "AttackState"; Attack (clip speed from
// "AttackSpeed", hit at 0.5, end at 1) -> Walk at its end; any state -> Die on "Die".
std::shared_ptr<AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Unit";
    // Each row holds a name, a type and then one default for each of float, int and bool; just the
    // one matching the type matters. `ParametersKeepTheirTypes` relies on 1.0, true and 3.
    c->parameters = {
        {"AttackSpeed", AnimatorParameterType::Float, 1.0f, 0, false},
        {"AttackState", AnimatorParameterType::Trigger, 0.0f, 0, false},
        {"Die", AnimatorParameterType::Trigger, 0.0f, 0, false},
        {"Moving", AnimatorParameterType::Bool, 0.0f, 0, true},
        {"Kind", AnimatorParameterType::Int, 0.0f, 3, false},
    };
    AnimatorState walk{"Walk", 0.5f, 1.0f, "", true, {{0.0f, "Step", 0}}};
    // The events are listed out of time order on purpose or not, yet the tests expect Hit before
    // End, so firing must follow clip time and not list order.
    AnimatorState attack{"Attack", 1.0f, 1.0f, "AttackSpeed", false, {{1.0f, "End", 0}, {0.5f, "Hit", 7}}};
    AnimatorState die{"Die", 1.0f, 1.0f, "", false, {{1.0f, "DieEnd", 0}}};
    c->states = {walk, attack, die};
    // The last two values say whether the transition waits for a clip time and which one. Only
    // Attack to Walk waits, and it has no condition, so reaching 1.0 is enough.
    c->transitions = {
        {"Walk", "Attack", {{"AttackState", AnimatorConditionMode::If, 0.0f}}, false, 1.0f},
        {"Attack", "Walk", {}, true, 1.0f},
        {"", "Die", {{"Die", AnimatorConditionMode::If, 0.0f}}, false, 1.0f},
    };
    return c;
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    AnimatorTest() {
        unit = Make("unit");
        animator = unit->AddComponent<Animator>();
        animator->controller = UnitController();
        recorder = unit->AddComponent<EventRecorder>();
        recorder->log = &fired;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Fired& f : fired) out.push_back(f.name);
        return out;
    }
    // Gives the first match or null. The pointer leads into `fired`, so it is good only until the
    // next step or `clear()`.
    const Fired* Find(const std::string& name) const {
        for (const Fired& f : fired)
            if (f.name == name) return &f;
        return nullptr;
    }

    GameObject* unit = nullptr;
    Animator* animator = nullptr;
    EventRecorder* recorder = nullptr;
    std::vector<Fired> fired;
};

// The hit is due when the summed speed * 0.125 reaches 0.5. With speeds 1, 1, 0.5 the clip stands
// at 0.25 after two frames and gains 0.0625 in each later one, so four more are needed: frame 6,
// at 6 * 0.125 = 0.75 s.
TEST_F(AnimatorTest, HitEventLandsAtItsClipTimeWhateverTheSpeed) {
    struct Case {
        const char* what;
        std::vector<float> speedPerFrame; // AttackSpeed set before each frame; the last value repeats
        int64_t hitFrame;
        double hitTime;
    };
    // Frames of 0.125 s; the attack starts in frame 1 at clip time 0.
    const Case cases[] = {
        {"speed 1", {1.0f}, 4, 0.5},
        {"speed 2", {2.0f}, 2, 0.25},
        {"speed 0.5", {0.5f}, 8, 1.0},
        {"1 for two frames, then 0.5", {1.0f, 1.0f, 0.5f}, 6, 0.75},
        {"stopped for three frames", {1.0f, 0.0f, 0.0f, 0.0f, 1.0f}, 7, 0.875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case starts frame count and game time over, which lets the table
        // hold absolute values.
        Engine e;
        GameObject* go = GameObject::Create("unit");
        auto* a = go->AddComponent<Animator>();
        a->controller = UnitController();
        std::vector<Fired> log;
        go->AddComponent<EventRecorder>()->log = &log;
        // Set before the first frame, so the walk is left before its own event at 0 fires;
        // otherwise the first entry would be Step.
        a->SetTrigger("AttackState");
        // Twelve frames go past the latest expected hit, frame 8. Faster cases log more events
        // after it, which is why only the first entry is checked.
        for (int frame = 0; frame < 12; ++frame) {
            const auto& s = c.speedPerFrame;
            a->SetFloat("AttackSpeed", s[std::min<size_t>(static_cast<size_t>(frame), s.size() - 1)]);
            e.Step(0.125f);
        }
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].name, "Hit");
        EXPECT_EQ(log[0].arg, 7);
        EXPECT_EQ(log[0].frame, c.hitFrame);
        EXPECT_DOUBLE_EQ(log[0].time, c.hitTime);
    }
}

TEST_F(AnimatorTest, PauseHoldsTheClipAndItsEvents) {
    animator->SetTrigger("AttackState");
    Step(2, 0.125f); // clip time 0.25
    Time::SetTimeScale(0.0f);
    Step(10, 0.125f);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);

    Time::SetTimeScale(1.0f);
    Step(2, 0.125f);
    ASSERT_NE(Find("Hit"), nullptr);
    // Frames go on counting while paused: 2 + 10 + 2 = 14. Only four of them moved the clip, 4 *
    // 0.125 = 0.5.
    EXPECT_EQ(Find("Hit")->frame, 14);
    EXPECT_DOUBLE_EQ(Find("Hit")->time, 0.5) << "game time stood still during the pause";
}

TEST_F(AnimatorTest, ExitTimeHandsTheRestOfTheStepToTheNextState) {
    animator->SetTrigger("AttackState");
    Step(4, 0.3f); // clip 0.3, 0.6, 0.9, then 1.2: the attack ends 0.1 s into frame 4
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hit", "End", "Step"}));
    EXPECT_EQ(Find("Hit")->frame, 2);
    EXPECT_EQ(Find("End")->frame, 4);
    EXPECT_EQ(Find("Step")->frame, 4) << "the new state's event at 0 fires in the step it starts";
    EXPECT_TRUE(animator->IsInState("Walk"));
    // Of the 1.2 s played, the attack used 1.0 and the walk gets the remaining 0.2 at speed 1. The
    // slack covers rounding, as 0.3 is not exact in binary.
    EXPECT_NEAR(animator->stateTime(), 0.2f, 1e-6f);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryLoopEvenWithinOneStep) {
    Step(4, 0.25f); // walk clip 0.5 s: loops start at 0, 0.5 and 1.0
    // The clock ends exactly on 1.0, and the loop that begins there already counts, hence three
    // events and not two.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Step", "Step", "Step"}));
    fired.clear();
    auto fast = std::make_shared<AnimatorController>();
    // With a loop of 0.1 s, a step of 0.3 s passes 0.05, 0.15 and 0.25, so one step owes three
    // ticks.
    fast->states = {{"Spin", 0.1f, 1.0f, "", true, {{0.05f, "Tick", 0}}}};
    animator->controller = fast;
    Step(1, 0.3f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tick", "Tick", "Tick"}));
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheTransitionThatTakesThem) {
    animator->SetTrigger("AttackState");
    EXPECT_TRUE(animator->GetTrigger("AttackState"));
    Step(1, 0.125f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FALSE(animator->GetTrigger("AttackState"));

    // No transition out of Attack uses it: it waits, and takes the walk straight back into an attack.
    animator->SetTrigger("AttackState");
    Step(8, 0.125f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FALSE(animator->GetTrigger("AttackState"));
    // The first attack stood at 0.125, so seven of the eight steps bring it to 1.0. The eighth
    // plays the second attack from 0 to 0.125.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.125f);

    animator->SetTrigger("Die");
    // Takes the trigger back before a step has looked at it, so the next step must not see it.
    animator->ResetTrigger("Die");
    Step(1, 0.125f);
    EXPECT_FALSE(animator->IsInState("Die"));
}

TEST_F(AnimatorTest, ParametersKeepTheirTypes) {
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1.0f);
    EXPECT_TRUE(animator->GetBool("Moving"));
    EXPECT_EQ(animator->GetInteger("Kind"), 3);
    animator->SetFloat("AttackSpeed", 2.5f);
    animator->SetBool("Moving", false);
    animator->SetInteger("Kind", 4);
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 2.5f);
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_EQ(animator->GetInteger("Kind"), 4);
    EXPECT_FLOAT_EQ(animator->currentSpeed(), 1.0f) << "Walk has no speed parameter";

    animator->SetFloat("Die", 1.0f);
    animator->SetTrigger("NoSuchParameter");
    // Writing a float to a trigger and naming an unknown parameter each give one warning and
    // change nothing: Die stays unset and no new parameter appears.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Die' is a Trigger"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'NoSuchParameter' does not exist"), 1);
    EXPECT_FALSE(animator->HasParameter("NoSuchParameter"));
    EXPECT_FALSE(animator->GetTrigger("Die"));
}

TEST_F(AnimatorTest, DisablingResetsToTheDefaultStateAndStopsEvents) {
    animator->SetTrigger("AttackState");
    animator->SetFloat("AttackSpeed", 3.0f);
    // At speed 3 the clip reaches 0.375, short of the hit at 0.5. Had the animator kept running
    // while disabled, the eight steps below would have fired it.
    Step(1, 0.125f);
    animator->SetEnabled(false);
    Step(8, 0.125f);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(animator->IsInState("Walk"));
    // Disabling brings parameters back to the controller's defaults too, not just the state.
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed"), 1.0f);

    animator->SetEnabled(true);
    Step(1, 0.125f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Step"}));
}

TEST_F(AnimatorTest, EventsReachEveryComponentOfTheObjectOnly) {
    std::vector<Fired> second, child;
    // A second recorder on the same object with its own log shows that delivery does not stop at
    // the first receiver.
    unit->AddComponent<EventRecorder>()->log = &second;
    Make("child", &unit->transform())->AddComponent<EventRecorder>()->log = &child;
    Step(1, 0.125f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_TRUE(child.empty());
}

TEST_F(AnimatorTest, HandlerThatEndsTheAnimatorStopsTheStep) {
    // At speed 4 one step covers the hit (0.5) and the end (1.0) of the attack.
    animator->SetTrigger("AttackState");
    animator->SetFloat("AttackSpeed", 4.0f);
    recorder->triggerOn = "Hit";
    Step(1, 0.3f);
    // The step covers 4 * 0.3 = 1.2 s of clip. Die is set during Hit, but End still fires first;
    // then Die is taken before the walk's event at 0 could add a Step.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hit", "End"}));
    EXPECT_TRUE(animator->IsInState("Die")) << "a trigger set by a handler is taken at the next transition check";

    fired.clear();
    // Die has no transition out, so the state is forced. `AttackSpeed` is still 4, so the next
    // step would again reach both events.
    animator->Play("Attack");
    recorder->destroyOn = "Hit";
    Step(1, 0.3f);
    // The object is gone once Hit returns, so End must not follow. From here on `unit`, `animator`
    // and `recorder` must not be used; `fired` belongs to the fixture and stays readable.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hit"}));
    Step(2, 0.3f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(AnimatorTest, PlayJumpsAndAvatarSwapKeepsTheState) {
    // The time takes effect at once, before any step. Attack lasts 1 s, so 0.5 is both its seconds
    // and its half.
    animator->Play("Attack", 0.5f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.5f);
    Step(1, 0.125f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hit"})) << "an event at the jump point fires as it plays";
    animator->avatar = std::make_shared<Avatar>();
    animator->avatar->name = "SplashGatling";
    EXPECT_TRUE(animator->IsInState("Attack"));
    animator->Play("Nowhere");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state 'Nowhere'"), 1);
}

} // namespace
