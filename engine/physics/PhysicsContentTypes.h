#pragma once

namespace engine {

// The colliders.
void RegisterPhysicsTypes();

} // namespace engine
