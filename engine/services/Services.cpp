/*
 * Holds the outside services together and tracks which bundle is current. Each bundle enters a
 * shared list when constructed and leaves it when destroyed, and the lookups take the last entry.
 * The list has no lock, so callers must keep creation, destruction and lookup from overlapping
 * across threads.
 */
#include "engine/services/Services.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalPhoneSystem.h"
#include "engine/services/LocalRewardedVideo.h"

namespace engine {
namespace {

std::vector<Services*>& Live() {
    // Built on first use, so it is ready even for a bundle made during static initialisation.
    static std::vector<Services*> live;
    return live;
}

std::chrono::milliseconds Millis(float seconds) {
    // Negative times become 0 and fractions of a millisecond are cut: 1.5 seconds gives 1500 ms.
    return std::chrono::milliseconds(static_cast<int64_t>(std::max(seconds, 0.0f) * 1000.0f));
}

} // namespace

Services::Services(std::unique_ptr<GameServicesClient> gameServices, std::unique_ptr<RewardedVideoClient> rewardedVideo,
                   std::unique_ptr<PhoneSystem> phone, BuildSettings buildSettings)
    : gameServices_(std::move(gameServices)), rewardedVideo_(std::move(rewardedVideo)), phone_(std::move(phone)),
      buildSettings_(std::move(buildSettings)) {
    Live().push_back(this);
}

Services::~Services() {
    auto& live = Live();
    // Bundles may go in any order: with A, B and C alive, removing B leaves C current, and
    // removing C then makes A current.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::unique_ptr<Services> Services::MakeLocal(Settings& settings, BuildSettings buildSettings, bool headless) {
    std::vector<std::string> achievements;
    for (const std::string& name : buildSettings.NamesUnder("gameServices/achievements"))
        achievements.push_back(buildSettings.GetString("gameServices/achievements/" + name));
    std::vector<std::string> leaderboards;
    if (std::string id = buildSettings.GetString("gameServices/leaderBordId"); !id.empty()) leaderboards.push_back(id);
    const char* user = std::getenv("USER");

    LocalRewardedVideo::Options video;
    video.loadTime = Millis(buildSettings.GetFloat("rewardedVideo/loadSeconds", 1.0f));
    video.videoLength = Millis(buildSettings.GetFloat("rewardedVideo/videoSeconds", 3.0f));

    // Made while buildSettings still has its contents; the return statement moves them into the
    // bundle.
    auto phone = std::make_unique<LocalPhoneSystem>(buildSettings, headless);
    return std::make_unique<Services>(
        std::make_unique<LocalGameServices>(settings, std::move(achievements), std::move(leaderboards),
                                            user && *user ? user : "Player"),
        std::make_unique<LocalRewardedVideo>(video), std::move(phone), std::move(buildSettings));
}

Services& Services::Current() {
    if (Live().empty()) throw std::logic_error("no outside services are set up");
    return *Live().back();
}

Services* Services::CurrentOrNull() { return Live().empty() ? nullptr : Live().back(); }

} // namespace engine
