#pragma once
// A game-services client for tests: records every call and answers as told,
// at once or, with holdCallbacks, when the test delivers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/GameServicesClient.h"

namespace testing_support {

class RecordingGameServices : public engine::GameServicesClient {
public:
    struct Report {
        std::string id;
        double percent;
    };
    struct Score {
        int64_t score;
        std::string leaderboardId;
    };

    void Authenticate(ResultCallback done) override;
    bool IsAuthenticated() const override { return signedIn; }
    std::optional<engine::GameUser> LocalUser() const override;
    void ReportProgress(const std::string& achievementId, double percent, ResultCallback done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, ResultCallback done) override;
    void LoadAchievements(std::function<void(const std::vector<engine::AchievementProgress>&)> done) override;
    void ShowAchievementsUI() override { ++achievementsScreens; }
    void ShowLeaderboardUI() override { ++leaderboardScreens; }

    // Runs the held callbacks in the order they were made.
    void DeliverPending();

    // Answers.
    bool signedIn = false;
    bool signInSucceeds = true;
    bool reportsSucceed = true;
    bool hasLocalUser = true; // a signed-in player has a local user unless this is cleared
    bool holdCallbacks = false;
    std::vector<engine::AchievementProgress> achievements; // what LoadAchievements gives

    // Calls seen.
    int authenticateCalls = 0;
    std::vector<Report> reports;
    std::vector<Score> scores;
    int achievementsScreens = 0;
    int leaderboardScreens = 0;
    std::vector<std::function<void()>> pending;

private:
    void Answer(std::function<void()> callback);
};

} // namespace testing_support
