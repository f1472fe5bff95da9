#include "modules/ModulePrototype.h"

#include <typeindex>

#include "engine/content/TypeRegistry.h"

namespace game {

std::string ModulePrototype::SpriteName() const {
    // Module classes register under their class name.
    return engine::TypeRegistry::NameOf(std::type_index(typeid(*this)));
}

} // namespace game
