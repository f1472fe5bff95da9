/*
 * Keeps achievements and scores in Settings and hands results back through Answer. Reports need
 * signedIn_, which Authenticate sets, and write only when they beat the stored value; loading and
 * the log screens read without that check. Answer passes callbacks to NextFrameCalls, an engine
 * system that holds them until the input phase of a later frame, or runs them directly when there
 * is no current engine.
 */
#include "engine/services/LocalGameServices.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <utility>

#include "engine/loop/Engine.h"

#include "engine/storage/NumberText.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// Calls queued in one frame and made at the start of the next one's input phase.
class NextFrameCalls : public EngineSystem {
public:
    explicit NextFrameCalls(Engine& engine) : engine_(engine) {}
    int Order() const override { return -100; } // before the UI routes this frame's taps
    // The frame stamps never fall along the queue as long as frameCount only grows, which lets
    // Input stop at the first call that is not due.
    void Add(std::function<void()> call) { calls_.push_back({engine_.time().frameCount, std::move(call)}); }
    void Input() override {
        const int64_t now = engine_.time().frameCount;
        std::vector<std::function<void()>> due;
        auto it = calls_.begin();
        // The strict comparison holds back calls of the current frame: one added in frame 10 runs
        // in frame 11 at the earliest.
        for (; it != calls_.end() && it->first < now; ++it) due.push_back(std::move(it->second));
        // Due calls leave the queue before any of them runs, since a handler may call Add and
        // change calls_. What it adds is stamped with this frame and waits for the next.
        calls_.erase(calls_.begin(), it);
        for (auto& call : due) {
            // Caught one by one, so a throwing handler does not keep the others from their
            // results.
            try {
                call();
            } catch (const std::exception& e) {
                Log::Error("game services: a result handler failed: ", e.what());
            }
        }
    }

private:
    Engine& engine_;
    std::deque<std::pair<int64_t, std::function<void()>>> calls_;
};

} // namespace

void LocalGameServices::Answer(std::function<void()> call) {
    if (Engine* e = Engine::CurrentOrNull()) e->System<NextFrameCalls>().Add(std::move(call));
    else call();
}

LocalGameServices::LocalGameServices(Settings& settings, std::vector<std::string> achievementIds,
                                     std::vector<std::string> leaderboardIds, std::string userName)
    : settings_(settings), achievementIds_(std::move(achievementIds)), leaderboardIds_(std::move(leaderboardIds)),
      userName_(std::move(userName)) {}

void LocalGameServices::Authenticate(ResultCallback done) {
    signedIn_ = true;
    // The lambda copies only the callback and not this object, so a queued result does not depend
    // on the object still existing.
    if (done) Answer([done] { done(true); });
}

std::optional<GameUser> LocalGameServices::LocalUser() const {
    if (!signedIn_) return std::nullopt;
    return GameUser{"local", userName_};
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, ResultCallback done) {
    if (!signedIn_ || achievementId.empty()) {
        if (done) Answer([done] { done(false); });
        return;
    }
    const std::string key = AchievementKey(achievementId);
    const float stored = settings_.GetFloat(key, 0.0f);
    // Out-of-range reports are pulled in, 130 to 100 and -5 to 0. The comparison below is made in
    // float, the stored type, so rounding does not make a repeated value look like a rise.
    const float now = std::clamp(static_cast<float>(percent), 0.0f, 100.0f);
    // Progress never goes down: with 60 stored, a report of 40 writes nothing and still answers
    // true.
    if (now > stored) {
        settings_.SetFloat(key, now);
        settings_.Save();
    }
    if (done) Answer([done] { done(true); });
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, ResultCallback done) {
    if (!signedIn_ || leaderboardId.empty()) {
        if (done) Answer([done] { done(false); });
        return;
    }
    // Stored as text: a score may not fit the store's int.
    auto best = BestScore(leaderboardId);
    // Having no score is distinct from a score of 0, so a first score is stored even when it is
    // zero or negative. An equal score writes nothing.
    if (!best || score > *best) {
        settings_.SetString(LeaderboardKey(leaderboardId), FormatInteger(score));
        settings_.Save();
    }
    if (done) Answer([done] { done(true); });
}

std::optional<int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
    // Stored text that yields no number counts as no score, so the next report replaces it.
    return ParseInteger(settings_.GetString(LeaderboardKey(leaderboardId)));
}

void LocalGameServices::LoadAchievements(std::function<void(const std::vector<AchievementProgress>&)> done) {
    std::vector<AchievementProgress> out;
    // Covers just the configured ids, with 0 for those never reported. Progress on an id outside
    // the list is stored but does not appear here.
    for (const std::string& id : achievementIds_)
        out.push_back({id, static_cast<double>(settings_.GetFloat(AchievementKey(id), 0.0f))});
    // The list is copied now, so reports made before the callback runs are not in it.
    if (done) Answer([done, out] { done(out); });
}

void LocalGameServices::ShowAchievementsUI() {
    int completed = 0;
    // The same limit as AchievementProgress::completed(). ReportProgress clamps to exactly 100, so
    // a finished achievement meets it without a tolerance.
    for (const std::string& id : achievementIds_)
        if (settings_.GetFloat(AchievementKey(id), 0.0f) >= 100.0f) ++completed;
    Log::Info("achievements: ", completed, " of ", achievementIds_.size(), " unlocked");
    for (const std::string& id : achievementIds_)
        Log::Info("  ", id, ": ", settings_.GetFloat(AchievementKey(id), 0.0f), "%");
}

void LocalGameServices::ShowLeaderboardUI() {
    for (const std::string& id : leaderboardIds_) {
        auto best = BestScore(id);
        Log::Info("leaderboard ", id, ": ", best ? FormatInteger(*best) : std::string("no score yet"));
    }
}

} // namespace engine
