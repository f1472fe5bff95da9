#pragma once
// Game services kept on this machine, in the stored settings: sign-in always
// succeeds, progress and best scores are stored under "gameservices/..." keys
// and flushed at once, and the screens are log lines. As a real client's
// would, results arrive later on the main thread: a call's callback runs at
// the start of the next frame of the engine current at the call (at once
// when no engine runs, as in tools); what the call stores is stored at once.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/GameServicesClient.h"

namespace engine {

class Settings;

class LocalGameServices : public GameServicesClient {
public:
    // The ids are those of the build settings; the screens list them.
    LocalGameServices(Settings& settings, std::vector<std::string> achievementIds,
                      std::vector<std::string> leaderboardIds, std::string userName);

    void Authenticate(ResultCallback done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    std::optional<GameUser> LocalUser() const override;
    void ReportProgress(const std::string& achievementId, double percent, ResultCallback done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, ResultCallback done) override;
    void LoadAchievements(std::function<void(const std::vector<AchievementProgress>&)> done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    // Stored best score of a leaderboard, none before the first report.
    std::optional<int64_t> BestScore(const std::string& leaderboardId) const;

    static std::string AchievementKey(const std::string& id) { return "gameservices/achievement/" + id; }
    static std::string LeaderboardKey(const std::string& id) { return "gameservices/leaderboard/" + id; }

private:
    // Runs `call` on the next frame of the current engine, or now without one.
    static void Answer(std::function<void()> call);

    Settings& settings_;
    std::vector<std::string> achievementIds_;
    std::vector<std::string> leaderboardIds_;
    std::string userName_;
    bool signedIn_ = false;
};

} // namespace engine
