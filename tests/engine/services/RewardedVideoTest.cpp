/*
 * Drives the local rewarded-ad client through loading, showing and rewarding, and checks which
 * callbacks arrive, in what order and on which thread. Handlers push event names into a locked
 * Inbox from the client's thread, while the test thread blocks in WaitFor until a name appears.
 * Since the events stay in the list, a test can wait for the last one and then compare the whole
 * history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/LocalRewardedVideo.h"
#include "engine/util/Log.h"

using namespace std::chrono_literals;

namespace {

// What the ad's callbacks reported, and on which thread: the locked hand-over a screen makes.
struct Inbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
    // Runs parallel to events: entry i is the thread that pushed event i.
    std::vector<std::thread::id> threads;
    double rewardAmount = 0.0;

    void Push(const std::string& e) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    // Waits for the event; the bound only ends a test that would otherwise hang.
    bool WaitFor(const std::string& e) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before the first wait, so an event that came earlier is not
        // missed. The search covers the whole history and removes nothing; after 10 seconds
        // without the event the result is false.
        return changed.wait_for(lock, 10s, [&] { return std::find(events.begin(), events.end(), e) != events.end(); });
    }
};

engine::LocalRewardedVideo::Options Instant() {
    engine::LocalRewardedVideo::Options o;
    // With zero times, a test waits only for the hand-over between threads.
    o.loadTime = 0ms;
    o.videoLength = 0ms;
    o.reward = {"gold", 185.0};
    return o;
}

// A handler's key is the inbox address plus a name, which lets a test remove one later without
// holding the original function. The handlers refer to the inbox, so it must outlive their use.
void Subscribe(engine::RewardedAd& ad, Inbox& inbox) {
    ad.OnAdLoaded.Add({engine::DelegateKey{&inbox, "loaded"}, [&inbox] { inbox.Push("loaded"); }});
    ad.OnAdFailedToLoad.Add(
        {engine::DelegateKey{&inbox, "failed"}, [&inbox](const std::string& m) { inbox.Push("failed: " + m); }});
    ad.OnUserEarnedReward.Add({engine::DelegateKey{&inbox, "reward"}, [&inbox](const engine::AdReward& r) {
                                   {
                                       // The inner block frees the mutex before Push locks it
                                       // again; holding it across the call would deadlock. Storing
                                       // the amount first means that whoever sees "reward" also
                                       // sees its amount.
                                       std::lock_guard<std::mutex> lock(inbox.mutex);
                                       inbox.rewardAmount = r.amount;
                                   }
                                   inbox.Push("reward");
                               }});
}

TEST(LocalRewardedVideo, TheRewardArrivesOnTheClientsOwnThread) {
    engine::LocalRewardedVideo client(Instant());
    Inbox inbox;
    client.Initialize([&inbox](const engine::AdInitStatus& s) { inbox.Push(s.ready ? "ready" : "not ready"); });
    auto ad = client.CreateRewardedAd("unit-1");
    Subscribe(*ad, inbox);
    EXPECT_FALSE(ad->IsLoaded());
    ad->LoadAd();
    ASSERT_TRUE(inbox.WaitFor("loaded"));
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    // The ad stops being loaded as soon as Show returns, before the reward is waited for.
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
    ASSERT_TRUE(inbox.WaitFor("reward"));

    std::lock_guard<std::mutex> lock(inbox.mutex);
    EXPECT_EQ(inbox.events, (std::vector<std::string>{"ready", "loaded", "reward"}));
    EXPECT_EQ(inbox.rewardAmount, 185.0);
    // The "ready" report from Initialize is included: no callback ran on the test's thread.
    for (std::thread::id id : inbox.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(LocalRewardedVideo, NoUnitFailsToLoadAndShowingNothingLoadedRewardsNothing) {
    engine::LogCapture log;
    engine::Log::SetQuiet(true);
    engine::LocalRewardedVideo client(Instant());
    Inbox inbox;
    auto ad = client.CreateRewardedAd("");
    Subscribe(*ad, inbox);
    ad->Show();
    // The count is read right after Show, so the warning must be logged within that call.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "show asked with no ad loaded"), 1);
    ad->LoadAd();
    ASSERT_TRUE(inbox.WaitFor("failed: no ad unit id"));
    EXPECT_FALSE(ad->IsLoaded());
    std::lock_guard<std::mutex> lock(inbox.mutex);
    // The failure is the sole event, so the early Show produced no reward.
    EXPECT_EQ(inbox.events, (std::vector<std::string>{"failed: no ad unit id"}));
}

TEST(LocalRewardedVideo, NoCallbackReachesAHandlerRemovedOrAnAdDestroyedBeforeItArrives) {
    engine::LocalRewardedVideo::Options slow = Instant();
    // Long enough that the handler is surely removed before the reward comes due, and the second ad
    // destroyed before its load does, even on a busy machine.
    slow.videoLength = 300ms;
    slow.loadTime = 300ms;
    engine::LocalRewardedVideo client(slow);
    Inbox inbox;

    auto removed = client.CreateRewardedAd("unit-1");
    Subscribe(*removed, inbox);
    removed->LoadAd();
    ASSERT_TRUE(inbox.WaitFor("loaded"));
    removed->Show();
    // The handler is found by its key; the empty function merely fills the second member. A true
    // result confirms that it was still subscribed.
    EXPECT_TRUE(
        removed->OnUserEarnedReward.Remove({engine::DelegateKey{&inbox, "reward"}, [](const engine::AdReward&) {}}));

    auto destroyed = client.CreateRewardedAd("unit-2");
    Subscribe(*destroyed, inbox);
    destroyed->LoadAd();
    // Destroyed well within its 300 ms load time, this ad must not report, so the list below holds
    // one "loaded", from the first ad.
    destroyed.reset();

    // A later ad on the same thread reports: everything queued before it has run or been dropped.
    auto marker = client.CreateRewardedAd("unit-3");
    marker->OnAdLoaded.Add({engine::DelegateKey{&inbox, "marker"}, [&inbox] { inbox.Push("marker"); }});
    std::this_thread::sleep_for(400ms); // lets the removed ad's reward come due first
    // This load comes due about 700 ms after the removal, past both earlier 300 ms deadlines.
    marker->LoadAd();
    ASSERT_TRUE(inbox.WaitFor("marker"));
    std::lock_guard<std::mutex> lock(inbox.mutex);
    EXPECT_EQ(inbox.events, (std::vector<std::string>{"loaded", "marker"}));
}

} // namespace
