#pragma once
// Builds a battle object from its assembly record: adds the named part classes,
// runs each part's initialiser with its stats and parks the result, inactive,
// under the scene object "GlassCase".
#include "battle/ObjectAssemblyInfo.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class Assembler {
public:
    static engine::Ref<engine::GameObject> GlassCase;

    static engine::GameObject* Assemble(const ObjectAssemblyInfo& myObject);
};

} // namespace game
