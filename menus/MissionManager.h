#pragma once
// The owner of the campaign progress: one MissionItem per mission, the mission
// and mode chosen for the next battle, and the stored mission records (XML text
// under the mission's level name, "_" and its level).
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "menus/MissionItem.h"

namespace game {

class MissionManager : public engine::Component {
public:
    // The kept instance; none before the menu scene has been loaded.
    static engine::Ref<MissionManager> Link;

    // The live progress, one record per campaign mission in map order.
    std::vector<std::shared_ptr<MissionItem>> missionItems;
    // The record of the mission chosen for the next battle (for the endless mode a record that
    // is never stored); none before the first choice.
    std::shared_ptr<MissionItem> selectMission;
    MissionType MissionT = MissionType::NORMAL;

    // The stored-settings key of a mission record.
    static std::string MissionKey(const std::string& levelName, int level);

    // A new record from the stored record of mission `level`, or a blank one when none is stored.
    static std::shared_ptr<MissionItem> LoadMission(int level);
    // As above under the key of `name` and `level`. A stored text that is not a record is logged
    // and read as a blank record.
    static std::shared_ptr<MissionItem> LoadMission(const std::string& name, int level);

    // Live records with a star in normal or in hard mode.
    int GetCountMissionComplite() const;
    // How many leading missions have normal-mode stars in their stored records.
    static int CompletedMissionsCount();
    // Developer tool: three stars for missions startLevel to EndLevel, none above EndLevel,
    // locks by the predecessor's stars, and stores every record (no flush).
    static void SetOpenMissionS(int EndLevel, int startLevel);
};

} // namespace game
