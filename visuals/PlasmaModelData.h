#pragma once
// The model of a gauss tower with an area: besides the turning part, muzzle and
// renderers, it brings its own charge glow per element.
#include "core/GameEnums.h"
#include "visuals/GaussTowerCharge.h"
#include "visuals/ModelData.h"

namespace game {

class PlasmaModelData : public ModelData {
public:
    engine::Ref<GaussTowerCharge> noneCharge, fireCharge, waterCharge, airCharge, earthCharge;

    GaussTowerCharge* ChargeOf(ElementType element) const {
        switch (element) {
        case ElementType::None: return noneCharge.get();
        case ElementType::Fire: return fireCharge.get();
        case ElementType::Water: return waterCharge.get();
        case ElementType::Air: return airCharge.get();
        case ElementType::Earth: return earthCharge.get();
        }
        return nullptr;
    }

    template <class V> void Fields(V& v) {
        ModelData::Fields(v);
        v("noneCharge", noneCharge);
        v("fireCharge", fireCharge);
        v("waterCharge", waterCharge);
        v("airCharge", airCharge);
        v("earthCharge", earthCharge);
    }
};

} // namespace game
