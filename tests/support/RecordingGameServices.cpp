/*
 * Each request with a callback records itself, then hands its reply to Answer. That runs the reply
 * before the request returns, or queues it for DeliverPending. Replies read the answer fields only
 * when they run, so a test can still change the outcome of a held request.
 */
#include "support/RecordingGameServices.h"

namespace testing_support {

void RecordingGameServices::Answer(std::function<void()> callback) {
    if (holdCallbacks) pending.push_back(std::move(callback));
    else callback();
}

void RecordingGameServices::DeliverPending() {
    // The queue is emptied before the loop, so a request held during a callback joins pending for
    // the next delivery.
    auto calls = std::move(pending);
    pending.clear();
    for (auto& c : calls) c();
}

void RecordingGameServices::Authenticate(ResultCallback done) {
    ++authenticateCalls;
    Answer([this, done] {
        // A failure leaves signedIn alone, so a player signed in earlier still gets true.
        if (signInSucceeds) signedIn = true;
        if (done) done(signedIn);
    });
}

std::optional<engine::GameUser> RecordingGameServices::LocalUser() const {
    if (!signedIn || !hasLocalUser) return std::nullopt;
    return engine::GameUser{"test-user", "Tester"};
}

void RecordingGameServices::ReportProgress(const std::string& achievementId, double percent, ResultCallback done) {
    reports.push_back({achievementId, percent});
    Answer([this, done] {
        if (done) done(signedIn && reportsSucceed);
    });
}

void RecordingGameServices::ReportScore(int64_t score, const std::string& leaderboardId, ResultCallback done) {
    scores.push_back({score, leaderboardId});
    Answer([this, done] {
        if (done) done(signedIn && reportsSucceed);
    });
}

void RecordingGameServices::LoadAchievements(
    std::function<void(const std::vector<engine::AchievementProgress>&)> done) {
    Answer([this, done] {
        if (done) done(achievements);
    });
}

} // namespace testing_support
