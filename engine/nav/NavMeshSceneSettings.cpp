/*
 * Hands the scene's build settings to the navigation system when the object awakes.
 */
#include "engine/nav/NavMeshSceneSettings.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshSceneSettings::Awake() { Engine::Current().System<NavMeshSystem>().SetSettings(settings); }

} // namespace engine
