/*
 * Simulates rewarded ads with timed tasks on one worker thread, shared by the client and the ads
 * it creates. LoadAd and Show each post a delayed task tagged with the ad's address, and the
 * worker later runs it to raise the matching event. The loaded_ flag links the two steps: the load
 * task sets it and Show uses it up. Destructors cancel by the same address, which drops the tasks
 * still waiting.
 */
#include "engine/services/LocalRewardedVideo.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/util/Log.h"

namespace engine {
namespace detail {

// The client's own thread: runs tasks at their due time, in due order.
class AdThread {
public:
    using Clock = std::chrono::steady_clock;

    AdThread() : worker_([this] { Run(); }) {}
    ~AdThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // A callback that drops the last ad of a finished client ends the thread from inside it.
        if (std::this_thread::get_id() == worker_.get_id()) worker_.detach();
        else worker_.join();
    }

    void Post(const void* owner, std::chrono::milliseconds delay, std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The sequence number splits equal due times, so such tasks run in posting order and
            // no key collides in the map.
            tasks_.emplace(Key{Clock::now() + delay, next_++}, Task{owner, std::move(task)});
        }
        // The worker may be asleep until a later task. Waking it makes it look at the front again,
        // so a 0 ms task is not held up behind a 3000 ms one.
        wake_.notify_all();
    }

    // Drops the owner's waiting tasks and waits for its running one, unless called from that task.
    void Cancel(const void* owner) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (auto it = tasks_.begin(); it != tasks_.end();) it = it->second.owner == owner ? tasks_.erase(it) : ++it;
        // On the worker itself running_ is cleared only after the current task returns, so waiting
        // here for its own owner would never end.
        if (std::this_thread::get_id() == worker_.get_id()) return;
        done_.wait(lock, [&] { return running_ != owner; });
    }

private:
    struct Key {
        Clock::time_point due;
        uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    struct Task {
        const void* owner;
        std::function<void()> run;
    };

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Checked before each task, so tasks still waiting when the stop comes are dropped, not
        // run early.
        while (!stop_) {
            if (tasks_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto first = tasks_.begin();
            if (Clock::now() < first->first.due) {
                // A copy: a cancel while we wait erases the entry, and wait_until reads its time again.
                const Clock::time_point due = first->first.due;
                wake_.wait_until(lock, due);
                continue;
            }
            Task task = std::move(first->second);
            tasks_.erase(first);
            // Set under the same lock that took the task out of the map, so Cancel finds a task
            // either waiting or running, never in between.
            running_ = task.owner;
            // The mutex is not recursive: a task that calls Post or Cancel would deadlock if it
            // were still held.
            lock.unlock();
            // An exception that left the thread function would end the whole program.
            try {
                task.run();
            } catch (const std::exception& e) {
                Log::Error("rewarded video: a callback failed: ", e.what());
            } catch (...) {
                Log::Error("rewarded video: a callback failed");
            }
            lock.lock();
            running_ = nullptr;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::map<Key, Task> tasks_;
    uint64_t next_ = 0;
    const void* running_ = nullptr;
    bool stop_ = false;
    std::thread worker_; // last: starts once the rest is made
};

} // namespace detail

namespace {

class LocalRewardedAd : public RewardedAd {
public:
    LocalRewardedAd(std::shared_ptr<detail::AdThread> thread, std::string unit, LocalRewardedVideo::Options options)
        : thread_(std::move(thread)), unit_(std::move(unit)), options_(std::move(options)) {}
    ~LocalRewardedAd() override { thread_->Cancel(this); }

    void LoadAd() override {
        if (unit_.empty()) {
            // Posted rather than raised here, so failure handlers run on the worker just as the
            // loaded ones do.
            thread_->Post(this, std::chrono::milliseconds(0), [this] { OnAdFailedToLoad.Raise("no ad unit id"); });
            return;
        }
        thread_->Post(this, options_.loadTime, [this] {
            // Set before the event, so a handler that calls Show at once finds the ad loaded.
            loaded_ = true;
            OnAdLoaded.Raise();
        });
    }

    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        // Tests and clears in one atomic step, so of two threads calling Show only one plays the
        // ad.
        if (!loaded_.exchange(false)) {
            Log::Warning("rewarded video: show asked with no ad loaded for ", unit_);
            return;
        }
        Log::Info("rewarded video: placeholder video for ", unit_, " playing for ", options_.videoLength.count(),
                  " ms");
        thread_->Post(this, options_.videoLength, [this] { OnUserEarnedReward.Raise(options_.reward); });
    }

private:
    std::shared_ptr<detail::AdThread> thread_;
    std::string unit_;
    LocalRewardedVideo::Options options_;
    std::atomic<bool> loaded_{false};
};

} // namespace

LocalRewardedVideo::LocalRewardedVideo() : LocalRewardedVideo(Options{}) {}

LocalRewardedVideo::LocalRewardedVideo(Options options)
    : options_(std::move(options)), thread_(std::make_shared<detail::AdThread>()) {}

// Drops only the client's own initialisation task; the ads post under their own addresses and
// carry on.
LocalRewardedVideo::~LocalRewardedVideo() { thread_->Cancel(this); }

void LocalRewardedVideo::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    thread_->Post(this, std::chrono::milliseconds(0), [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(AdInitStatus{true, "local placeholder client"});
    });
}

std::unique_ptr<RewardedAd> LocalRewardedVideo::CreateRewardedAd(const std::string& adUnitId) {
    // The ad shares ownership of the thread, so it keeps working after the client is gone.
    return std::make_unique<LocalRewardedAd>(thread_, adUnitId, options_);
}

} // namespace engine
