/*
 * Registers Transform as a content type under the name "Transform".
 */
#include "engine/object/ObjectTypes.h"

#include "engine/content/Register.h"
#include "engine/object/Transform.h"

namespace engine {

void RegisterObjectTypes() { RegisterComponent<Transform>("Transform"); }

} // namespace engine
