#pragma once
// The game-services client: sign-in, achievements, leaderboards and their
// screens. Result callbacks are delivered on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct GameUser {
    std::string id;
    std::string userName;
};

struct AchievementProgress {
    std::string id;
    double percentCompleted = 0.0;
    bool completed() const { return percentCompleted >= 100.0; }
};

class GameServicesClient {
public:
    using ResultCallback = std::function<void(bool success)>;

    virtual ~GameServicesClient() = default;

    // Signs the player in; `done` gets whether the player is signed in now.
    virtual void Authenticate(ResultCallback done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player; none before sign-in.
    virtual std::optional<GameUser> LocalUser() const = 0;
    // Progress of an achievement in percent; 100 unlocks it.
    virtual void ReportProgress(const std::string& achievementId, double percent, ResultCallback done) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, ResultCallback done) = 0;
    // The player's achievements with their progress.
    virtual void LoadAchievements(std::function<void(const std::vector<AchievementProgress>&)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

} // namespace engine
