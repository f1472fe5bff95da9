#pragma once
// The game-services component of the main menu: signs the player in, decides
// which achievements the progress has earned and reports them, reports the
// endless mode's best level to the leaderboard, and opens the client's
// screens. It also names the stored keys of the endless mode and of two
// battle flags, which other subsystems read through it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include "core/AllPlayerPreffKeys.h"

namespace game {

class Element;
class Prototype;
class Upgrade;

class PlayGamesScript : public engine::Component {
public:
    // Stored-key name of the integer flag (1 = set) of a laser kill on a laser-resistant unit.
    static constexpr const char* KillBuyLaser = "kill_buy_laser";
    // Stored-key name of the integer flag (1 = set) of a rocket hit that leaves its target dead.
    static constexpr const char* KillBuyRocket = AllPlayerPreffKeys::KILL_BUY_ROCKET;
    // Stored key: the best endless level since the endless mode was last restarted.
    static constexpr const char* INFINITY_TAG = "INFINIT_LEVEL_new";
    // Stored key: the endless level last sent to the leaderboard.
    static constexpr const char* INFINITY_SAVE_TAG = "INFINIT_SAVE_LEVEL_new";
    // Missions whose build spots carry the damage bonus.
    static constexpr std::array<int, 10> missionWithSpesialDropArea = {71, 72, 73, 74, 75, 76, 77, 78, 79, 80};
    // Confirmed unlocks that earn the platinum achievement.
    static constexpr size_t PlatinaCount = 35;

    // The newest instance.
    static engine::Ref<PlayGamesScript> link;
    // Set by every sign-in result; nothing reads it.
    static bool ActivationSuccessful;

    engine::Ref<engine::GameObject> AchivementsButton;
    engine::Ref<engine::GameObject> RecordButton;
    engine::Ref<engine::GameObject> MoreGamesButton;

    // Identifiers the client has confirmed as unlocked: this visit's confirmations and, read at
    // sign-in, the player's completed achievements of earlier visits.
    std::vector<std::string> unlockUchevement;

    // The identifier of the achievement `name` ("Kill100"), a build setting; empty when the build
    // names none.
    static std::string AchievementId(const std::string& name);
    static std::string leaderBordId();
    // The soul achievement's identifier, also the stored-key name of the soul flag.
    static std::string SoulHack();

    // Every rule over stored progress, then the leaderboard record.
    void CheckAllAchivements();
    // Reports one achievement as complete; `type` is its name, for the log.
    void UnlockAchievement(const std::string& id, const std::string& type);
    static void ShowAchievementsUI();
    static void ShowLeaderboardsUI();
    // The menu's achievements and leaderboard buttons.
    void AchievementsClick() { ShowAchievementsUI(); }
    void LeaderboardClick() { ShowLeaderboardsUI(); }
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    // Marks "DontUseSpesialDropArea" once the mission just played is one with special build spots.
    static void CheckForUseDropArea();
    bool IsPlayServicesAvailable();

    // Bus handlers.
    void OnElementUpdated(Prototype* prototype, Element* element);
    void OnAddUpgrade(Prototype* prototype, Upgrade* upgrade);
    void OnSavePrototype(int index);
    void OnReadEncyclopedia(int count);
    // The module-slot rules of one prototype.
    void CheckPrototype(Prototype* prototype);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("AchivementsButton", AchivementsButton);
        v("RecordButton", RecordButton);
        v("MoreGamesButton", MoreGamesButton);
    }

private:
    // Unlocks by name, through the build's identifier.
    void Unlock(const char* name);
    bool Confirmed(const std::string& id) const;
    // Signed in: reads the completed achievements, then runs the checks.
    void SignedInChecks();
    void ShowButtons();
    static engine::Routine UnlockRoutine(engine::Ref<PlayGamesScript> self, std::string id, std::string type);
    static engine::Routine SecondSignIn();
    bool subscribed_ = false;
};

} // namespace game
