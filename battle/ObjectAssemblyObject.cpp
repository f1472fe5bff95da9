/*
 * Loads a template by resource name and instantiates it under this object's transform, creating
 * nothing when the load fails.
 */
#include "battle/ObjectAssemblyObject.h"

#include "engine/content/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace game {

engine::GameObject* ObjectAssemblyObject::AddObject() {
    engine::GameObject* resource = engine::Content::Current().LoadTemplate("ObjectASM");
    if (!resource) return nullptr;
    return engine::Instantiate(*resource, transform());
}

} // namespace game
