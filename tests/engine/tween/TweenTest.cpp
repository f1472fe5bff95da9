/*
 * Drives tweens and sequences through a real engine, one fixed frame at a time, and checks both
 * the animated values and the frame on which callbacks fire. A tween is made through Tweening,
 * configured by chained calls, and then advanced by the stepped engine; the handle kept by the
 * test reports its state. Callbacks write into a shared event list as name and frame number, so a
 * single comparison covers order, timing and the number of calls. Expected numbers follow from
 * eight frames to a second, so changing the step length means reworking them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweening.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kDt = 0.125f; // exact in binary, so frame times are exact

class TweenTest : public testing_support::EngineFixture {
protected:
    // Eight frames make one second at normal time scale, so a one-second linear tween advances by
    // an eighth per frame.
    void Frames(int n) { Step(n, kDt); }
    // Records "<what>@<frame>".
    std::function<void()> Note(const std::string& what) {
        // The label is copied into the callback, but the frame number is read when the callback
        // runs, so the entry tells when it fired and not when it was set up.
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    std::vector<std::string> events;
};

// Makes a move tween in its Update of a chosen frame.
class MovesInUpdate : public Component {
public:
    // Set by the test before that frame is stepped; the exact match makes the component create a
    // single tween.
    int64_t frame = 0;
    Tween made;
    void Update() override {
        if (Time::frameCount() == frame) made = Tweening::MoveX(*transform(), 8.0f, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, RunsFromTheFrameAfterItIsMadeAndEndsOnTime) {
    GameObject* go = Make();
    Tween t = Tweening::Move(go->transform(), {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnStart(Note("start")).OnComplete(Note("done"));
    EXPECT_TRUE(t.IsActive());
    // Nothing has been stepped yet: the tween is registered, hence active, but has not begun to
    // play.
    EXPECT_FALSE(t.IsPlaying());
    Frames(1);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(go->transform().position().x, 4.0f);
    Frames(4);
    // Compared exactly, unlike the values on the way: a finished tween must land on its target
    // without rounding error.
    EXPECT_EQ(go->transform().position(), Vector3(8, 0, 0));
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
    // Runs on to frame 12, which shows that completion does not fire again and makes 13 the next
    // frame.
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "done@8"}));
    EXPECT_EQ(engine.System<TweenSystem>().ActiveCount(), 0u);

    // Made during the Update of frame 13: untouched in that frame, done 1 s of game time later.
    auto* mover = Make("mover")->AddComponent<MovesInUpdate>();
    mover->frame = 13;
    Frames(1);
    EXPECT_TRUE(mover->made.IsActive());
    EXPECT_FLOAT_EQ(mover->transform()->position().x, 0.0f);
    // Frames 14 to 20 are seven steps, or 0.875 s, so the tween is still active; the eighth, frame
    // 21, finishes it.
    Frames(7);
    EXPECT_TRUE(mover->made.IsActive());
    Frames(1);
    EXPECT_TRUE(mover->made.IsComplete());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float v = 0.0f;
    // The getter supplies the start value and the setter receives each new one. Both refer to the
    // local v, so v must outlive the steps.
    Tween t = Tweening::To([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(v, 3.0f); // 4 * OutQuad(0.5)
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValue) {
    GameObject* go = Make();
    Tween t = Tweening::LocalMoveY(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Frames(2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    go->transform().SetLocalPosition({3, 2, 0}); // moved during the delay
    Frames(2);
    // The 0.5 s delay is used up exactly on frame 4, which starts the move with no time spent.
    // Four frames later it is half way: 2 + (10 - 2) * 0.5 = 6.
    EXPECT_EQ(events, (std::vector<std::string>{"start@4"}));
    Frames(4); // 0.5 s into the move from y 2
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 3.0f) << "a one-axis move leaves the others alone";
}

TEST_F(TweenTest, GameTimeStopsWhenPausedUnscaledTimeDoesNot) {
    float game = 0.0f, real = 0.0f;
    Tweening::To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweening::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    Frames(2);
    Time::SetTimeScale(0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    // The step length is real time and the scale applies to game time alone. This one frame adds
    // 0.25 s to the scaled tween and 0.125 s to the unscaled one.
    Time::SetTimeScale(2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.875f);
}

TEST_F(TweenTest, CompleteFiresEverythingAtOnceKillFiresNothing) {
    GameObject* go = Make();
    Tween waiting = Tweening::Scale(go->transform(), 3.0f, 1.0f).SetDelay(5.0f).OnStart(Note("start")).OnComplete(Note("done"));
    Frames(1);
    // The tween is still in its five-second delay, so completing it has to fire the start callback
    // first and then the completion, both in frame 1.
    waiting.Complete();
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "done@1"}));
    EXPECT_EQ(go->transform().localScale(), Vector3(3, 3, 3));
    EXPECT_TRUE(waiting.IsComplete());
    waiting.Complete();
    waiting.Kill(true);
    // Longer than the 48 frames that delay and duration would have taken, so a tween left running
    // by mistake would show up.
    Frames(50);
    EXPECT_EQ(events.size(), 2u) << "an ended tween completes once";

    events.clear();
    Tween killed = Tweening::MoveX(go->transform(), 5.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("killed done"));
    Frames(4);
    killed.Kill();
    Frames(8);
    EXPECT_TRUE(events.empty());
    // Four of eight frames towards 5 give 2.5; killing leaves the object where it was, neither
    // finishing the move nor undoing it.
    EXPECT_FLOAT_EQ(go->transform().position().x, 2.5f);
    EXPECT_EQ(killed.state(), TweenState::Killed);

    Tween completedByKill = Tweening::MoveX(go->transform(), -1.0f, 1.0f).OnComplete(Note("kill(true)"));
    // Passing true completes the tween before ending it, even though it was never stepped. The
    // frame is 1 + 50 + 4 + 8 = 63.
    completedByKill.Kill(true);
    EXPECT_EQ(events, (std::vector<std::string>{"kill(true)@63"}));
    EXPECT_FLOAT_EQ(go->transform().position().x, -1.0f);

    // A default-made handle refers to no tween, and calls on it must do nothing.
    Tween none;
    none.Complete();
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutCompletion) {
    enum class How { BeforeFirstStep, MidWay, ImmediatelyMidWay, InDelay, ComponentOnly, LinkedObject };
    struct Case {
        const char* what;
        How how;
    };
    const Case cases[] = {
        {"destroyed before its first step", How::BeforeFirstStep},
        {"destroyed half way", How::MidWay},
        {"destroyed at once half way", How::ImmediatelyMidWay},
        {"destroyed during the delay", How::InDelay},
        {"its sprite renderer destroyed", How::ComponentOnly},
        {"a material tween linked to the object", How::LinkedObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own engine, so the active count at the end concerns this case's tween
        // alone.
        Engine e;
        GameObject* go = GameObject::Create("label");
        auto* sprite = go->AddComponent<SpriteRenderer>();
        auto mat = std::make_shared<Material>("Stealth");
        int completions = 0, starts = 0;
        Tween t;
        switch (c.how) {
        case How::ComponentOnly: t = Tweening::Fade(*sprite, 0.0f, 1.0f); break;
        // The material is shared and outlives the object, so its own lifetime would not stop the
        // tween; the link is what ties it to the object.
        case How::LinkedObject: t = Tweening::Float(mat, "_Stealth", 1.0f, 1.0f).SetLink(*go); break;
        default: t = Tweening::Move(go->transform(), {5, 5, 5}, 1.0f); break;
        }
        // The delay lasts eight frames and the object is destroyed after four, so the tween never
        // gets to start.
        if (c.how == How::InDelay) t.SetDelay(1.0f);
        // The callbacks use the target: they must never run once it is gone.
        t.OnStart([&starts, go] { ++starts; (void)go->name.size(); });
        t.OnComplete([&completions, go] { ++completions; go->name = "done"; });
        Ref<GameObject> ref(go);
        if (c.how == How::BeforeFirstStep) Destroy(go);
        for (int i = 0; i < 4; ++i) e.Step(kDt);
        // The reference turns false once the object is gone. In the case destroyed before the
        // first step that has already happened, and go must not be used again.
        if (ref) {
            if (c.how == How::ImmediatelyMidWay) DestroyImmediate(go);
            else if (c.how == How::ComponentOnly) Destroy(sprite);
            else Destroy(go);
        }
        // Sixteen frames in all, enough for the delayed tween's 1 s delay and 1 s move, so a
        // surviving tween would have completed.
        for (int i = 0; i < 12; ++i) e.Step(kDt);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(t.state(), TweenState::Killed);
        EXPECT_EQ(e.System<TweenSystem>().ActiveCount(), 0u);
        // In the other cases the tween ran for four frames before the destruction, so its start
        // callback had rightly fired.
        if (c.how == How::BeforeFirstStep || c.how == How::InDelay) {
            EXPECT_EQ(starts, 0);
        }
    }
}

TEST_F(TweenTest, SequencePlaysItsItemsInOrderAndTakesStartValuesWhenReached) {
    GameObject* go = Make();
    auto* sprite = go->AddComponent<SpriteRenderer>();
    Sequence s = Tweening::NewSequence();
    // On the time line the move takes 0 to 1 s, the callback sits at 1 s, the interval lasts to
    // 1.5 s and the scale to 2 s. Join starts the fade together with the scale, at 1.5 s, and it
    // ends at 1.75 s without lengthening the sequence.
    s.Append(Tweening::MoveX(go->transform(), 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("moved")))
        .AppendCallback(Note("callback"))
        .AppendInterval(0.5f)
        .Append(Tweening::ScaleY(go->transform(), 3.0f, 0.5f).SetEase(Ease::Linear).OnStart(Note("scale start")))
        .Join(Tweening::Fade(*sprite, 0.0f, 0.25f).SetEase(Ease::Linear).OnComplete(Note("faded")));
    s.OnStart(Note("start")).OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    EXPECT_EQ(engine.System<TweenSystem>().ActiveCount(), 1u) << "the nested tweens run with their sequence";

    Frames(4);
    EXPECT_FLOAT_EQ(go->transform().position().x, 2.0f);
    Frames(6); // 1.25 s: in the interval
    go->transform().SetLocalScale({1, 2, 1});
    Frames(4); // 1.75 s: half way through the scale, which starts from 2
    // Had the start value been read when the item was appended, the scale would run from 1 and
    // stand at 2 here.
    EXPECT_FLOAT_EQ(go->transform().localScale().y, 2.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(go->transform().localScale().y, 3.0f);
    // Times turn into frames at eight a second: 1 s is frame 8, 1.5 s is 12, 1.75 s is 14. Items
    // ending at the same time keep their order, so the move reports before the callback.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "moved@8", "callback@8", "scale start@12", "faded@14",
                                                "done@16"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, CompletingASequenceRunsTheRestInOrderNow) {
    GameObject* go = Make();
    Sequence s = Tweening::NewSequence();
    s.Append(Tweening::MoveX(go->transform(), 4.0f, 1.0f).OnComplete(Note("moved")))
        .AppendInterval(1.0f)
        .AppendCallback(Note("callback"))
        .Append(Tweening::MoveZ(go->transform(), 2.0f, 1.0f).OnComplete(Note("moved z")));
    s.OnComplete(Note("done"));
    Frames(2);
    // Only 0.25 s has been played. The rest runs within this call: the interval takes no time, and
    // the z move, not yet reached, still ends on its target.
    s.Complete();
    EXPECT_EQ(events, (std::vector<std::string>{"moved@2", "callback@2", "moved z@2", "done@2"}));
    EXPECT_EQ(go->transform().position(), Vector3(4, 0, 2));

    events.clear();
    Sequence k = Tweening::NewSequence();
    // The handle is kept so that the nested tween's state can be asked for after its sequence is
    // killed.
    Tween inner = Tweening::MoveY(go->transform(), 9.0f, 1.0f).OnComplete(Note("inner"));
    k.Append(inner).OnComplete(Note("outer"));
    Frames(2);
    k.Kill();
    Frames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(inner.IsActive()) << "killing a sequence kills what it holds";
}

TEST_F(TweenTest, SequenceRejectsRunningAndSpeedBasedTweens) {
    GameObject* go = Make();
    Tween running = Tweening::MoveX(go->transform(), 1.0f, 1.0f);
    // One step is enough to make the tween a running one, which a sequence refuses.
    Frames(1);
    Sequence s = Tweening::NewSequence();
    s.Append(running).Append(Tweening::MoveY(go->transform(), 1.0f, 5.0f).SetSpeedBased());
    // A refused item adds no time, and Append still returns the sequence, so the chain goes on to
    // the second refusal. Each refusal logs one error.
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be added to a sequence"), 2);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
    GameObject* mover = Make("mover");
    // With SetSpeedBased the last number is a speed in units per second. The distance to (6, 8, 0)
    // is 10, so at speed 5 the move takes 2 s.
    Tween move = Tweening::Move(mover->transform(), {6, 8, 0}, 5.0f).SetSpeedBased().SetEase(Ease::Linear).OnComplete(Note("moved"));
    GameObject* turner = Make("turner");
    // For rotations the speed is in degrees per second: 90 / 200 = 0.45 s.
    Tween turn = Tweening::LocalRotate(turner->transform(), Vector3(0, 90, 0), 200.0f).SetSpeedBased().OnComplete(Note("turned"));
    GameObject* still = Make("still");
    // Already aligned, so the distance is zero; the tween must still complete, on its first step.
    Tween none = Tweening::Rotate(still->transform(), Quaternion::identity(), 250.0f).SetSpeedBased().OnComplete(Note("aligned"));
    Frames(1);
    EXPECT_FLOAT_EQ(move.Duration(), 2.0f);
    EXPECT_NEAR(turn.Duration(), 0.45f, 1e-4f);
    Frames(15);
    // The turn's 0.45 s is 3.6 frames, so it completes on frame 4, the first at or past its end;
    // the move's 2 s is exactly 16 frames.
    EXPECT_EQ(events, (std::vector<std::string>{"aligned@1", "turned@4", "moved@16"}));
}

TEST_F(TweenTest, RotationsTakeTheShortWay) {
    GameObject* go = Make();
    go->transform().SetEulerAngles({0, 350, 0});
    Tweening::Rotate(go->transform(), Vector3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Frames(4);
    // From 350 to 10 degrees the short way is 20 degrees through zero, so half way is no rotation
    // at all. The long way would be facing backwards here.
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::identity()), 0.01f);
    Frames(4);
    EXPECT_NEAR(go->transform().eulerAngles().y, 10.0f, 1e-3f);

    go->transform().SetRotation(Quaternion::Euler(0, 0, 0));
    Quaternion goal = Quaternion::Euler(0, -170, 0);
    Tweening::Rotate(go->transform(), goal, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    // Half of -170 is -85, which reads as 275. Turning the other way would give 95.
    EXPECT_NEAR(go->transform().eulerAngles().y, 275.0f, 1e-2f);
}

TEST_F(TweenTest, LookAtAboutTheVerticalAxisKeepsPitch) {
    GameObject* tower = Make("MoveTower");
    tower->transform().SetEulerAngles({30, 0, 0});
    // Seen from the origin the point lies at a yaw of 90 degrees and above the tower. The
    // constraint ignores the height, so the pitch of 30 stays.
    Tween t = Tweening::LookAt(tower->transform(), {10, 5, 0}, 0.5f, AxisConstraint::Y);
    Frames(4);
    Vector3 e = tower->transform().eulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);

    GameObject* gun = Make("gun");
    // Without a constraint the gun also pitches, so its forward axis ends up pointing straight at
    // the target.
    Tweening::LookAt(gun->transform(), {0, 10, 10}, 0.25f);
    Frames(2);
    EXPECT_LT(Vector3::Distance(gun->transform().forward(), Vector3(0, 1, 1).normalized()), 1e-4f);
}

TEST_F(TweenTest, PathRunsThroughItsPointsAtEvenSpeed) {
    GameObject* shell = Make("shell");
    Tweening::Path(shell->transform(), {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(shell->transform().position().x, 5.0f, 1e-2f);
    Frames(4);
    EXPECT_EQ(shell->transform().position(), Vector3(10, 0, 0));

    // An arc: it passes the apex and lands on the last point.
    shell->transform().SetPosition({0, 0, 0});
    Tweening::Path(shell->transform(), {{5, 5, 0}, {10, 0, 0}}, 1.0f).SetEase(Ease::Linear);
    float nearest = 100.0f, highest = 0.0f;
    for (int i = 0; i < 130; ++i) {
        // Steps much finer than kDt, because the apex is judged from sampled positions and coarse
        // ones could jump past it. 130 steps cover the one second with two to spare.
        engine.Step(1.0f / 128.0f);
        Vector3 p = shell->transform().position();
        nearest = std::min(nearest, Vector3::Distance(p, {5, 5, 0}));
        highest = std::max(highest, p.y);
    }
    EXPECT_LT(nearest, 0.1f);
    EXPECT_NEAR(highest, 5.0f, 0.05f);
    EXPECT_EQ(shell->transform().position(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, ColoursMaterialsLightsAndValues) {
    GameObject* go = Make();
    auto* text = go->AddComponent<TextMesh>();
    text->color = Color(1, 0, 0, 1);
    auto* light = go->AddComponent<Light>();
    auto mat = std::make_shared<Material>("Stealth");
    mat->SetFloat("_Stealth", 0.847f);
    mat->SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1.0f));
    struct Widget {
        float alpha = 1.0f;
    } widget;

    Tweening::Fade(*text, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweening::Float(mat, "_Stealth", 0.403f, 2.0f);
    Tweening::Fade(mat, 0.5f, 1.0f).SetEase(Ease::Linear);
    Tweening::Intensity(*light, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweening::To([&] { return widget.alpha; }, [&](float a) { widget.alpha = a; }, 0.0f, 0.5f).SetEase(Ease::Linear);
    Color panel = Color::white();
    Tweening::Fade([&] { return panel; }, [&](const Color& c) { panel = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(text->color, Color(1, 0, 0, 0.5f)) << "a fade changes only the alpha";
    EXPECT_NEAR(mat->GetFloat("_Stealth"), 0.847f + (0.403f - 0.847f) * 0.4375f, 1e-5f); // OutQuad(0.25)
    EXPECT_EQ(mat->color(), Color(0.2f, 0.4f, 0.6f, 0.75f));
    // Half way to 3 from the 1 a new light starts with.
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    // This tween lasts 0.5 s, so it has just finished while the one-second ones are half way.
    EXPECT_FLOAT_EQ(widget.alpha, 0.0f);
    EXPECT_EQ(panel, Color(1, 1, 1, 0.5f));

    // The fade on the same text is still running and goes on lowering its alpha. The colour tween
    // was made later and sets the whole colour, so its write has to come last for the check to
    // hold.
    Tweening::ColorTo(*text, Color::green(), 0.25f);
    Frames(2);
    EXPECT_EQ(text->color, Color::green());
}

TEST_F(TweenTest, CallbacksMayThrowOrStartTweens) {
    GameObject* go = Make();
    Tween second;
    // Captures by reference, so go and second must stay in scope until the tween has completed, on
    // frame 2.
    Tweening::MoveX(go->transform(), 1.0f, 0.25f).OnComplete([&] {
        second = Tweening::MoveY(go->transform(), 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete(Note("second"));
    });
    Tweening::MoveZ(go->transform(), 1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    Frames(2);
    // An exception from a callback is caught and logged once; it neither leaves the step nor stops
    // the other tweens.
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(go->transform().position().y, 0.0f) << "a tween made in a callback starts next frame";
    Frames(2);
    // Made during frame 2, the second tween runs in frames 3 and 4, its full 0.25 s.
    EXPECT_EQ(events, (std::vector<std::string>{"second@4"}));
}

} // namespace
