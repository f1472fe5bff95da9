#include "menus/PlayGamesScript.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"

namespace game {

std::string PlayGamesScript::SoulHack() {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? services->buildSettings().GetString("gameServices/achievements/SoulHack") : std::string();
}

void PlayGamesScript::CheckForUseDropArea() {
    engine::Settings& settings = engine::Settings::Current();
    if (settings.GetInt(GameEvents::DontUseSpesialDropArea) != 0) return;
    const int level = settings.GetInt(GameEvents::StartMissionLevel, 1);
    if (std::find(missionWithSpesialDropArea.begin(), missionWithSpesialDropArea.end(), level) !=
        missionWithSpesialDropArea.end())
        settings.SetInt(GameEvents::DontUseSpesialDropArea, 1);
}

} // namespace game
