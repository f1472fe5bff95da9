#pragma once
// A stand-in advertising client: a "video" is a placeholder that plays for a
// few seconds and then rewards. Everything it reports comes from its own
// thread, so the hand-over to the main thread is exercised as with a real one.
#include <chrono>
#include <memory>

#include "engine/services/RewardedVideoClient.h"

namespace engine {

namespace detail {
class AdThread;
}

class LocalRewardedVideo : public RewardedVideoClient {
public:
    struct Options {
        std::chrono::milliseconds loadTime{1000};
        std::chrono::milliseconds videoLength{3000};
        AdReward reward{"Reward", 1.0};
    };

    LocalRewardedVideo();
    explicit LocalRewardedVideo(Options options);
    ~LocalRewardedVideo() override;

    void Initialize(std::function<void(const AdInitStatus&)> onComplete) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

private:
    Options options_;
    std::shared_ptr<detail::AdThread> thread_;
};

} // namespace engine
