#include "app/GameLimits.h"

#include "engine/content/FieldLimits.h"
#include "level/SpawnManager.h"

namespace game {

void RegisterGameLimits() {
    using Wave = SpawnManager::SpawnWaveItem;
    // The wave composer makes every unit of a wave at once: a count beyond any level is refused.
    engine::LimitField<Wave>("SpawnCount", 0, 10000);
    // Game seconds; a negative wait would never end.
    engine::LimitField<Wave>("TimeBetweenSpawnUnit", 0, 3600);
    engine::LimitField<Wave>("TimeBeforeTheWave", 0, 3600);
    engine::LimitField<Wave>("TimeToKillWave", 0, 3600);
}

} // namespace game
