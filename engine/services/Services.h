#pragma once
// The outside services of one run: game services, rewarded video, the phone
// system and the build settings that name the game to them. The app makes the
// local ones, tests put recording fakes in; the newest bundle alive is Current.
#include <memory>

#include "engine/services/BuildSettings.h"
#include "engine/services/GameServicesClient.h"
#include "engine/services/PhoneSystem.h"
#include "engine/services/RewardedVideoClient.h"

namespace engine {

class Settings;

class Services {
public:
    Services(std::unique_ptr<GameServicesClient> gameServices, std::unique_ptr<RewardedVideoClient> rewardedVideo,
             std::unique_ptr<PhoneSystem> phone, BuildSettings buildSettings);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The local clients: game services kept in `settings`, the placeholder video
    // (timings from "rewardedVideo/loadSeconds" and "rewardedVideo/videoSeconds"),
    // and the desktop as the phone, which only logs links when `headless`.
    // `settings` must outlive the bundle.
    static std::unique_ptr<Services> MakeLocal(Settings& settings, BuildSettings buildSettings, bool headless);

    static Services& Current();
    static Services* CurrentOrNull();

    GameServicesClient& gameServices() { return *gameServices_; }
    RewardedVideoClient& rewardedVideo() { return *rewardedVideo_; }
    PhoneSystem& phone() { return *phone_; }
    const BuildSettings& buildSettings() const { return buildSettings_; }

private:
    std::unique_ptr<GameServicesClient> gameServices_;
    std::unique_ptr<RewardedVideoClient> rewardedVideo_;
    std::unique_ptr<PhoneSystem> phone_;
    BuildSettings buildSettings_;
};

} // namespace engine
