#pragma once
// Lets an object template carry the assembly record of the object it stands for.
#include <memory>

#include "battle/ObjectAssemblyInfo.h"
#include "engine/object/Component.h"

namespace game {

class ObjectAssemblyObject : public engine::Component {
public:
    // Set in code: no content file carries assembly records, so Instantiate does not copy it.
    std::shared_ptr<ObjectAssemblyInfo> Info;

    // Adds an instance of the resource "ObjectASM" as a child of this object; none when it is missing.
    engine::GameObject* AddObject();

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
