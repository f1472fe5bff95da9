#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/services/LocalGameServices.h"
#include "engine/util/Log.h"
#include "support/EngineFixture.h"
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
    // Refused reports must not touch the settings at all.
    EXPECT_EQ(m.saves(), 0);

    games.Authenticate(record);
    EXPECT_TRUE(games.IsAuthenticated());
    ASSERT_TRUE(games.LocalUser());
    EXPECT_EQ(games.LocalUser()->userName, "Player");

    games.ReportProgress("ach.kill100", 100, record);
    games.ReportProgress("ach.kill100", 40, record); // progress never goes back
    // 2 to the power of 40 does not fit in 32 bits, so a narrower type anywhere on the way to
    // storage or back would lose it.
    games.ReportScore(int64_t{1} << 40, "board.endless", record);
    games.ReportScore(120, "board.endless", record); // a lower score keeps the best
    // Two refusals, then the sign-in and four reports. A report that improves nothing still
    // succeeds.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, true, true, true, true}));
    // Only the 100 and the large score were written; the sign-in, the 40 and the 120 cause no
    // save.
    EXPECT_EQ(m.saves(), 2);

    m.Crash();
    // A second instance on the same settings has to find the values, so they cannot have lived
    // only in the first one.
    engine::LocalGameServices later(m.settings(), {"ach.kill100", "ach.platina"}, {"board.endless"}, "Player");
    std::vector<engine::AchievementProgress> loaded;
    later.LoadAchievements([&loaded](const std::vector<engine::AchievementProgress>& a) { loaded = a; });
    // Achievements never reported are listed as well, in the order of the identifiers given to the
    // constructor.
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
    // A board without any report is shown as having no score, not as zero.
    EXPECT_TRUE(log.Contains("leaderboard board.endless: no score yet"));
}

} // namespace

namespace {

class GameServicesInAFrame : public testing_support::EngineFixture {};

TEST_F(GameServicesInAFrame, ResultsArriveOnTheNextFrameAndStoresAreMadeAtOnce) {
    engine::LocalGameServices games(settings.settings(), {"ach.a"}, {"board"}, "Player");
    std::vector<std::string> heard;
    // Builds a callback that records its label with + for success or - for failure. It keeps a
    // reference to heard, so heard must outlive the pending answers.
    auto note = [&heard](const char* what) { return [&heard, what](bool ok) { heard.push_back(std::string(what) + (ok ? "+" : "-")); }; };
    games.ReportProgress("ach.a", 100, note("early")); // not signed in: refused, but also later
    games.Authenticate(note("signin"));
    EXPECT_TRUE(games.IsAuthenticated());
    games.ReportProgress("ach.a", 100, note("progress"));
    games.ReportScore(7, "board", note("score"));
    games.LoadAchievements([&heard](const std::vector<engine::AchievementProgress>& a) {
        heard.push_back("loaded " + std::to_string(a.size()));
    });
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(games.BestScore("board"), 7); // stored at the call
    Step();
    // Answers come in the order of the calls, with the refusal and the loaded list in the same
    // sequence.
    EXPECT_EQ(heard, (std::vector<std::string>{"early-", "signin+", "progress+", "score+", "loaded 1"}));
    // Three more frames add nothing: each callback runs once.
    Step(3);
    EXPECT_EQ(heard.size(), 5u);
}

// Asks during Update; the answer comes in the next frame, before its Update.
class Asker : public engine::Component {
public:
    // Must be set before the second frame, when Update uses it without a check.
    engine::LocalGameServices* games = nullptr;
    std::vector<std::string> log;
    void Update() override {
        log.push_back("update " + std::to_string(engine::Time::frameCount()));
        // Asks in one frame only, so the log holds a single answer.
        if (engine::Time::frameCount() == 2)
            games->Authenticate([this](bool) { log.push_back("answer " + std::to_string(engine::Time::frameCount())); });
    }
};

TEST_F(GameServicesInAFrame, ACallMadeInAFrameIsAnsweredAtTheStartOfTheNext) {
    engine::LocalGameServices games(settings.settings(), {}, {}, "Player");
    auto* asker = Make("Asker")->AddComponent<Asker>();
    asker->games = &games;
    Step(3);
    // The question from frame 2 is answered in frame 3, ahead of that frame's Update, so a
    // component can rely on the result there.
    EXPECT_EQ(asker->log, (std::vector<std::string>{"update 1", "update 2", "answer 3", "update 3"}));
}

} // namespace
