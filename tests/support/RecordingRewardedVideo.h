#pragma once
// A rewarded-video client for tests: records the calls, and raises the ads'
// callbacks when the test says so, from a thread of their own as the real
// client may.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/RewardedVideoClient.h"

namespace testing_support {

class RecordingRewardedVideo;

class RecordingRewardedAd : public engine::RewardedAd {
public:
    RecordingRewardedAd(RecordingRewardedVideo& client, std::string unitId);
    ~RecordingRewardedAd() override;

    void LoadAd() override { ++loadCalls; }
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    // Each raises its callback on another thread and returns once it has run.
    void DeliverLoaded();
    void DeliverFailedToLoad(const std::string& message);
    void DeliverReward(engine::AdReward reward = {"Reward", 1.0});

    std::string unitId;
    int loadCalls = 0;
    int showCalls = 0;
    bool loaded = false;

private:
    friend class RecordingRewardedVideo;
    RecordingRewardedVideo* client_;
};

class RecordingRewardedVideo : public engine::RewardedVideoClient {
public:
    ~RecordingRewardedVideo() override;

    void Initialize(std::function<void(const engine::AdInitStatus&)> onComplete) override;
    std::unique_ptr<engine::RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // Runs the initialisation callbacks on another thread.
    void CompleteInitialization(engine::AdInitStatus status = {true, "test"});
    // The newest ad still alive, or null.
    RecordingRewardedAd* LastAd() const { return ads.empty() ? nullptr : ads.back(); }

    int initializeCalls = 0;
    std::vector<std::string> createdUnits;
    std::vector<RecordingRewardedAd*> ads; // alive, oldest first
    std::vector<std::function<void(const engine::AdInitStatus&)>> initCallbacks;
};

} // namespace testing_support
