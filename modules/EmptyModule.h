#pragma once
// A module that does nothing and describes nothing.
#include "modules/ModulePrototype.h"

namespace game {

class EmptyModule : public ModulePrototype {
public:
    template <class V> void Fields(V& v) { ModulePrototype::Fields(v); }
};

} // namespace game
