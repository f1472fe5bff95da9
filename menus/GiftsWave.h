#pragma once
// What one level of the campaign gives: modules opened in the shop, elements
// for the inventory and tower bases.
#include <vector>

#include "core/Basis.h"
#include "core/Element.h"
#include "modules/ModulePrototype.h"

namespace game {

struct GiftsWave {
    std::vector<ModulePrototype*> modules;
    std::vector<Element*> elements;
    std::vector<Basis*> basis;

    template <class V> void Fields(V& v) {
        v("modules", modules);
        v("elements", elements);
        v("basis", basis);
    }
};

} // namespace game
