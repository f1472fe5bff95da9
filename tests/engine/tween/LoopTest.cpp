#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweening.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kDt = 0.125f; // eight frames a second, exact in binary

class TweenLoops : public testing_support::EngineFixture {
protected:
    // A linear move of x from 0 to 8 in 1 s: x is 1 per frame of the first loop.
    Tween Move(int loops, LoopType type) {
        mover = Make("mover");
        return Tweening::MoveX(mover->transform(), 8.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(loops, type)
            .OnComplete([this] { done.push_back(Time::frameCount()); });
    }
    float X() const { return mover->transform().position().x; }
    GameObject* mover = nullptr;
    std::vector<int64_t> done;
};

TEST_F(TweenLoops, FiniteLoopsRestartOrGoBackAndCompleteOnceAfterTheLast) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> xAtEveryFourthFrame; // frames 4, 8, 12, ...
        float end;
    } cases[] = {
        {LoopType::Restart, 3, {4, 0, 4, 0, 4, 8}, 8},
        {LoopType::Yoyo, 2, {4, 8, 4, 0}, 0},
        {LoopType::Yoyo, 3, {4, 8, 4, 0, 4, 8}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        SCOPED_TRACE(c.loops);
        done.clear();
        const int64_t start = Time::frameCount();
        Tween t = Move(c.loops, c.type);
        for (size_t i = 0; i < c.xAtEveryFourthFrame.size(); ++i) {
            Step(4, kDt);
            EXPECT_FLOAT_EQ(X(), c.xAtEveryFourthFrame[i]) << "after frame " << 4 * (i + 1);
            // Only the end of the last loop completes.
            EXPECT_EQ(t.IsActive(), i + 1 < c.xAtEveryFourthFrame.size());
        }
        EXPECT_EQ(t.CompletedLoops(), c.loops);
        Step(8, kDt);
        EXPECT_FLOAT_EQ(X(), c.end);
        EXPECT_EQ(done, (std::vector<int64_t>{start + 8 * c.loops}));
        DestroyImmediate(mover);
    }
}

TEST_F(TweenLoops, AnEndlessLoopNeverCompletesAndRunsUntilKilled) {
    Tween t = Move(-1, LoopType::Yoyo);
    Step(100, kDt); // 12.5 loops: half way back in the thirteenth (a forward one)
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 12);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    t.Complete(); // an endless loop has no end to jump to
    EXPECT_TRUE(t.IsPlaying());
    Step(2, kDt);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    t.Kill();
    Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(engine.System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenLoops, CompleteJumpsToTheEndOfTheLastLoop) {
    Tween t = Move(2, LoopType::Yoyo);
    Step(3, kDt);
    t.Complete();
    EXPECT_FLOAT_EQ(X(), 0.0f); // a yoyo of two loops ends where it began
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(TweenLoops, SequencesTakeFiniteLoopsAndRefuseEndlessOnesAndLoopingThemselves) {
    LogCapture capture;
    Log::SetQuiet(true);
    mover = Make("mover");
    Tween twice = Tweening::MoveX(mover->transform(), 8.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Tween endless = Tweening::MoveY(mover->transform(), 8.0f, 1.0f).SetLoops(-1);
    Sequence seq = Tweening::NewSequence();
    seq.Append(twice).Append(endless);
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    EXPECT_TRUE(capture.Contains("an endless loop cannot be added to a sequence"));
    seq.SetLoops(3);
    EXPECT_EQ(seq.Loops(), 1);
    EXPECT_TRUE(capture.Contains("a sequence cannot loop"));
    seq.OnComplete([this] { done.push_back(Time::frameCount()); });
    Step(12, kDt);
    EXPECT_FLOAT_EQ(X(), 4.0f); // half way through the second loop
    Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    EXPECT_EQ(done.size(), 1u);
    endless.Kill();
}

} // namespace
