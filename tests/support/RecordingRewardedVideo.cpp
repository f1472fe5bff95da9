/*
 * The caller owns each created ad, while the client lists it by raw pointer. An ad takes itself
 * off that list when destroyed, and a client destroyed first clears its ads' back pointers, so
 * either may end first. Deliveries and initialisation callbacks run on a short-lived thread.
 */
#include "support/RecordingRewardedVideo.h"

#include <algorithm>
#include <thread>

namespace testing_support {
namespace {
// The join lets callers capture locals by reference and see the callback's effects on return. A
// callback that waits for the calling thread would deadlock.
template <class F> void OnOtherThread(F f) {
    std::thread t(std::move(f));
    t.join();
}
} // namespace

RecordingRewardedAd::RecordingRewardedAd(RecordingRewardedVideo& client, std::string unit)
    : unitId(std::move(unit)), client_(&client) {}

RecordingRewardedAd::~RecordingRewardedAd() {
    if (!client_) return;
    auto& ads = client_->ads;
    ads.erase(std::remove(ads.begin(), ads.end(), this), ads.end());
}

void RecordingRewardedAd::Show() {
    ++showCalls;
    // Showing uses the ad up: IsLoaded stays false until the next DeliverLoaded.
    loaded = false;
}

void RecordingRewardedAd::DeliverLoaded() {
    loaded = true;
    OnOtherThread([this] { OnAdLoaded.Raise(); });
}

void RecordingRewardedAd::DeliverFailedToLoad(const std::string& message) {
    OnOtherThread([this, message] { OnAdFailedToLoad.Raise(message); });
}

void RecordingRewardedAd::DeliverReward(engine::AdReward reward) {
    OnOtherThread([this, reward] { OnUserEarnedReward.Raise(reward); });
}

RecordingRewardedVideo::~RecordingRewardedVideo() {
    // Ads may outlive the client in a test; they must not reach back into it.
    for (RecordingRewardedAd* ad : ads) ad->client_ = nullptr;
}

void RecordingRewardedVideo::Initialize(std::function<void(const engine::AdInitStatus&)> onComplete) {
    ++initializeCalls;
    initCallbacks.push_back(std::move(onComplete));
}

std::unique_ptr<engine::RewardedAd> RecordingRewardedVideo::CreateRewardedAd(const std::string& adUnitId) {
    createdUnits.push_back(adUnitId);
    auto ad = std::make_unique<RecordingRewardedAd>(*this, adUnitId);
    ads.push_back(ad.get());
    return ad;
}

void RecordingRewardedVideo::CompleteInitialization(engine::AdInitStatus status) {
    // Taken out first, so a callback that calls Initialize again queues for the next completion.
    auto callbacks = std::move(initCallbacks);
    initCallbacks.clear();
    OnOtherThread([&] {
        for (auto& c : callbacks)
            if (c) c(status);
    });
}

} // namespace testing_support
