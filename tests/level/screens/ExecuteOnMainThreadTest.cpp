// The main-thread hand-off: work queued from other threads runs on the main
// thread, each entry once, oldest first, as routines of the draining component.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/ExecuteOnMainThread.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Threads put functions into one static queue, Drain starts each as a routine on the component it
// is given, and stepping the engine lets the routines finish. Every routine writes its number and
// thread into this record. They run on the main thread, so the vectors need no lock even while
// other threads are still queueing.
struct Runs {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

// The wait for a frame keeps being started by Drain apart from having run.
engine::Routine Note(Runs* runs, int i) {
    co_await engine::NextFrame{};
    runs->order.push_back(i);
    runs->threads.push_back(std::this_thread::get_id());
}

class Host : public engine::Component {};

class HandOffTest : public testing_support::EngineFixture {
protected:
    // The queue is static, so entries left by one test would run in the next.
    void SetUp() override { ExecuteOnMainThread::Clear(); }
    void TearDown() override { ExecuteOnMainThread::Clear(); }
};

TEST_F(HandOffTest, WorkFromOtherThreadsRunsOnceOnTheMainThreadInQueueOrder) {
    Runs runs;
    for (int i = 0; i < 4; ++i) {
        std::thread t([&runs, i] { ExecuteOnMainThread::Enqueue([&runs, i] { return Note(&runs, i); }); });
        // Joined before the next thread starts, which fixes the queue order as 0 to 3.
        t.join();
    }
    EXPECT_EQ(ExecuteOnMainThread::Count(), 4u);
    Host* host = Make("Host")->AddComponent<Host>();
    ExecuteOnMainThread::Drain(*host);
    EXPECT_EQ(ExecuteOnMainThread::Count(), 0u);
    EXPECT_EQ(host->RunningRoutineCount(), 4u) << "the drainer owns what it started";
    Step(2);
    EXPECT_EQ(runs.order, (std::vector<int>{0, 1, 2, 3}));
    for (auto id : runs.threads) EXPECT_EQ(id, std::this_thread::get_id());
    ExecuteOnMainThread::Drain(*host);
    Step(2);
    EXPECT_EQ(runs.order.size(), 4u);
}

TEST_F(HandOffTest, ManyThreadsAtOnceLoseNothing) {
    Runs runs;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&runs, t] {
            for (int i = 0; i < 50; ++i) ExecuteOnMainThread::Enqueue([&runs, t] { return Note(&runs, t); });
        });
    Host* host = Make("Host")->AddComponent<Host>();
    for (int frame = 0; frame < 20; ++frame) {
        ExecuteOnMainThread::Drain(*host);
        Step(1);
    }
    for (auto& t : threads) t.join();
    // Entries queued after the loop's last drain are picked up here, once all threads are done: 8
    // * 50 = 400.
    ExecuteOnMainThread::Drain(*host);
    Step(2);
    EXPECT_EQ(runs.order.size(), 400u);
}

TEST_F(HandOffTest, ARoutineOfADrainerThatIsGoneEndsWithIt) {
    Runs runs;
    ExecuteOnMainThread::Enqueue([&runs] { return Note(&runs, 7); });
    engine::GameObject* go = Make("Host");
    ExecuteOnMainThread::Drain(*go->AddComponent<Host>());
    // The routine is started but still waiting for its frame.
    engine::DestroyImmediate(go);
    Step(2);
    EXPECT_TRUE(runs.order.empty());
}

} // namespace
