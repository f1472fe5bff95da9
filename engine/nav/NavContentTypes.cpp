/*
 * Registers the navigation components in a single call, each under a string that matches its class
 * name; a further type needs its own line here and the include of its header.
 */
#include "engine/nav/NavContentTypes.h"

#include "engine/content/Register.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSceneSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"

namespace engine {

void RegisterNavTypes() {
    RegisterComponent<NavMeshSource>("NavMeshSource");
    RegisterComponent<NavMeshSceneSettings>("NavMeshSceneSettings");
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
    RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
    RegisterComponent<OffMeshLink>("OffMeshLink");
}

} // namespace engine
