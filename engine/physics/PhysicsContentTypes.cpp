/*
 * Registers the three concrete collider components, each under a string matching its class name.
 */
#include "engine/physics/PhysicsContentTypes.h"

#include "engine/content/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    // The names are plain literals: renaming a class does not change its string.
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<BoxCollider>("BoxCollider");
}

} // namespace engine
