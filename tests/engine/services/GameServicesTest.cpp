#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/LocalGameServices.h"
#include "engine/util/Log.h"
#include "support/MemorySettings.h"

namespace {

TEST(LocalGameServices, ReportsNeedASignInAndAreKeptDurablyInTheSettings) {
    testing_support::MemorySettings m;
    engine::LocalGameServices games(m.settings(), {"ach.kill100", "ach.platina"}, {"board.endless"}, "Player");
    std::vector<bool> results;
    auto record = [&results](bool ok) { results.push_back(ok); };

    EXPECT_FALSE(games.IsAuthenticated());
    EXPECT_FALSE(games.LocalUser());
    games.ReportProgress("ach.kill100", 100, record);
    games.ReportScore(5, "board.endless", record);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(m.saves(), 0);

    games.Authenticate(record);
    EXPECT_TRUE(games.IsAuthenticated());
    ASSERT_TRUE(games.LocalUser());
    EXPECT_EQ(games.LocalUser()->userName, "Player");

    games.ReportProgress("ach.kill100", 100, record);
    games.ReportProgress("ach.kill100", 40, record); // progress never goes back
    games.ReportScore(int64_t{1} << 40, "board.endless", record);
    games.ReportScore(120, "board.endless", record); // a lower score keeps the best
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, true, true, true, true}));
    EXPECT_EQ(m.saves(), 2);

    m.Crash();
    engine::LocalGameServices later(m.settings(), {"ach.kill100", "ach.platina"}, {"board.endless"}, "Player");
    std::vector<engine::AchievementProgress> loaded;
    later.LoadAchievements([&loaded](const std::vector<engine::AchievementProgress>& a) { loaded = a; });
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(loaded[0].completed());
    EXPECT_FALSE(loaded[1].completed());
    EXPECT_EQ(later.BestScore("board.endless"), int64_t{1} << 40);
}

TEST(LocalGameServices, ScreensListProgressAndScores) {
    engine::LogCapture log;
    engine::Log::SetQuiet(true);
    testing_support::MemorySettings m;
    engine::LocalGameServices games(m.settings(), {"ach.a", "ach.b"}, {"board.endless"}, "Player");
    games.Authenticate({});
    games.ReportProgress("ach.b", 100, {});
    games.ShowAchievementsUI();
    games.ShowLeaderboardUI();
    EXPECT_TRUE(log.Contains("achievements: 1 of 2 unlocked"));
    EXPECT_TRUE(log.Contains("leaderboard board.endless: no score yet"));
}

} // namespace
