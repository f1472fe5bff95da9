#pragma once
// The owner of the campaign progress: one MissionItem per mission, the mission
// and mode chosen for the next battle, the loading of its battle scene behind
// the loading overlay, and the rating and payment of every battle's result.
// The stored mission record is XML text under the mission's level name, "_"
// and its level. Lives in the menu scene and survives every scene load; a
// later copy removes itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/Mission.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "menus/MissionItem.h"

namespace game {

class MissionWindow;

// What the mission window is told about a mission's challenge.
enum class ChaliangeState { None = 0, Complite = 1, NonComplite = 2 };

class MissionManager : public engine::Component {
public:
    // The kept instance; none before the menu scene has been loaded.
    static engine::Ref<MissionManager> Link;
    // Sent by the menu's mission window on its first frame, so the choices fill it.
    static constexpr const char* InitWindowEvent = "init_window";

    // The campaign's missions in map order.
    std::vector<Mission*> listMission;
    // The live progress, one record per campaign mission in map order.
    std::vector<std::shared_ptr<MissionItem>> missionItems;
    // The record of the mission chosen for the next battle (for the endless mode a record that
    // is never stored); none before the first choice.
    std::shared_ptr<MissionItem> selectMission;
    MissionType MissionT = MissionType::NORMAL;
    // The challenge state of the last choice, for the mission window.
    ChaliangeState lastChaliangeState = ChaliangeState::None;
    // The menu's mission window; none outside the menu.
    engine::Ref<MissionWindow> window;
    // The endless wave level last reported by the endless wave driver.
    int dopLevel = 0;
    // The endless mode's base gold.
    int minGold = 30;
    // Game seconds the loading waits after the scene is ready before it lets the scene start.
    float minTime = 1.5f;
    bool clearStart = false;

    // The stored-settings key of a mission record.
    static std::string MissionKey(const std::string& levelName, int level);
    // Stars for the souls kept of a soul count: none for 0, 1 below 40 %, 2 below 90 %, else 3.
    static int StarsFor(int maxSoul, int soul);

    // A new record from the stored record of mission `level`, or a blank one when none is stored.
    static std::shared_ptr<MissionItem> LoadMission(int level);
    // As above under the key of `name` and `level`. A stored text that is not a record is logged
    // and read as a blank record.
    static std::shared_ptr<MissionItem> LoadMission(const std::string& name, int level);

    // Reads every mission's record; the locks follow the stars, whatever is stored.
    void FullLoading();
    // Chooses the next battle and its mode, and stores its start keys.
    void SetMission(std::shared_ptr<MissionItem> item, MissionType type);
    // Counts the game and loads the chosen mission's battle scene behind the overlay.
    void StartLevel();
    // "end_game_event": rates and pays the battle, saves its record and answers "level_complite".
    void MissionComplete(int maxSoul, int soul);
    // The endless reward; raises the stored best endless level.
    int CollectGold();
    // Unlocks the record after `item` and stores `item` (with a flush).
    void SaveMision(const std::shared_ptr<MissionItem>& item);
    void ActivateMission(const std::shared_ptr<MissionItem>& item);
    void SaveAllMission();
    // The gift queue's first start: the first mission, with its start data sent.
    void SetFirstMission();
    // "force_avaleble_change_r": the endless level reached.
    void ForceAvalebleStateChangeR(bool state, int level, int dopLevels);
    // "init_window": the choices fill this window from now on.
    void InitWindow(MissionWindow* wnd);

    std::shared_ptr<MissionItem> GetSelectMission() const { return selectMission; }
    std::vector<std::shared_ptr<MissionItem>> AllMission() const { return missionItems; }
    // Live records with a star in normal or in hard mode.
    int GetCountMissionComplite() const;
    int GetCountHardMissionComplite() const;
    int GetCountStarsHardMissionComplite() const;
    // The gold of the last record before the first one without a star in either mode.
    int GetGoldOnLastMissionComlite() const;
    static int CompletedHardMissionCount();
    static int CompletedChallengeCount();
    Mission* GetMission(const std::string& key) const;
    std::shared_ptr<MissionItem> GetMissionItem(const std::string& key) const;
    // Three stars for every live record below `level`, none for the rest; then stores them all.
    void SetOpenMission(int level);

    // How many leading missions have normal-mode stars in their stored records.
    static int CompletedMissionsCount();
    // Developer tool: three stars for missions startLevel to EndLevel, none above EndLevel,
    // locks by the predecessor's stars, and stores every record.
    static void SetOpenMissionS(int EndLevel, int startLevel);

    // The running scene load, while the loading routine waits for it.
    bool IsLoadingLevel() const { return loading_.running(); }

    // Loads `sceneName` behind the loading overlay, activating it after at least `minTime`
    // seconds; run by the caller's own StartRoutine. A scene that cannot be loaded leaves the
    // current one, hides the overlay and calls `onFailure` (when set).
    static engine::Routine LoadLevelWithProgress(std::string sceneName, float minTime,
                                                 std::function<void()> onFailure = {});

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("listMission", listMission);
        v("minGold", minGold);
        v("minTime", minTime);
    }

private:
    void Write(const MissionItem& item);

    engine::RoutineHandle loading_;
    bool subscribed_ = false;
};

} // namespace game

template <> struct engine::EnumNames<game::ChaliangeState> {
    using E = game::ChaliangeState;
    static constexpr engine::EnumName<E> values[] = {
        {E::None, "None"}, {E::Complite, "Complite"}, {E::NonComplite, "NonComplite"}};
};
