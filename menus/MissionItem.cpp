/*
 * Finds the mission asset by Level on each call, caching nothing.
 */
#include "menus/MissionItem.h"

#include "core/DataAssetDatabase.h"

namespace game {

Mission* MissionItem::mission() const { return DataAssetDatabase::GetMissionbyLevelS(Level); }

} // namespace game
