/*
 * Runs each platform folder's registration in a fixed order.
 */
#include "engine/EngineTypes.h"

#include "engine/EngineLimits.h"
#include "engine/audio/AudioContentTypes.h"
#include "engine/nav/NavContentTypes.h"
#include "engine/object/ObjectTypes.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/ui/UIContentTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterObjectTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterNavTypes();
    RegisterUITypes();
    // The ranges name fields of physics and navigation types, so they are set after those folders'
    // calls.
    RegisterEngineLimits();
}

} // namespace engine
