/*
 * Calls the registration function of each folder in turn and ends with the limits, which bound
 * number fields of a spawn wave.
 */
#include "app/GameTypes.h"

#include "app/GameLimits.h"

#include "battle/BattleTypes.h"
#include "core/CoreTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "modules/ModuleTypes.h"
#include "visuals/VisualTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterModuleTypes();
    RegisterBattleTypes();
    RegisterVisualTypes();
    RegisterLevelTypes();
    RegisterMenuTypes();
    RegisterGameLimits();
}

} // namespace game
