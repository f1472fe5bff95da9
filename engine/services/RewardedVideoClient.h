#pragma once
// The rewarded-video advertising client. As with a real advertising client,
// its callbacks (initialisation, loaded, failed to load, reward earned) arrive
// on a thread of its own: handlers only queue work for the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/SyncEvent.h"

namespace engine {

struct AdInitStatus {
    bool ready = false;
    std::string description;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One rewarded ad of an ad unit: load it, then show it once.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    SyncEvent<> OnAdLoaded;
    SyncEvent<const std::string&> OnAdFailedToLoad; // the failure's message
    SyncEvent<const AdReward&> OnUserEarnedReward;

    // Requests an ad; OnAdLoaded or OnAdFailedToLoad follows.
    virtual void LoadAd() = 0;
    // Loaded and not shown yet. Safe on any thread.
    virtual bool IsLoaded() const = 0;
    // Plays the loaded ad; OnUserEarnedReward follows when it was watched.
    virtual void Show() = 0;
};

class RewardedVideoClient {
public:
    virtual ~RewardedVideoClient() = default;
    virtual void Initialize(std::function<void(const AdInitStatus&)> onComplete) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

} // namespace engine
