/*
 * Scales damage by an element's own factor table, finds the loaded asset of an element type and
 * pairs opposite types.
 */
#include "core/Element.h"

#include "core/DataAssetDatabase.h"
#include "engine/util/Log.h"

namespace game {

std::map<ElementType, Element*> Element::_allElements;

float Element::CalculateIncomingDamage(float damage, ElementType atkElement) const {
    const int index = static_cast<int>(atkElement);
    if (index < 0 || static_cast<size_t>(index) >= DamageK.size()) {
        engine::Log::Error("element '", name, "' has no damage factor for attacker element ", index);
        return damage;
    }
    // A factor of 1.5 at the attacker's index turns 10 damage into 15.
    return DamageK[static_cast<size_t>(index)] * damage;
}

Element* Element::GetElement(ElementType type) {
    // Emptied first so no pointer from an earlier database survives; without a database the map
    // stays empty and the result is null.
    _allElements.clear();
    // The loaded element assets are the registry's.
    DataAssetDatabase* db = DataAssetDatabase::Link();
    for (int t = 0; t <= static_cast<int>(ElementType::Earth); ++t) {
        if (!db) break;
        for (Element* e : db->MyElements) {
            if (e && e->EType == static_cast<ElementType>(t)) {
                _allElements[e->EType] = e;
                break;
            }
        }
    }
    auto it = _allElements.find(type);
    return it == _allElements.end() ? nullptr : it->second;
}

ElementType Element::GetOppositeElement(ElementType et) {
    switch (et) {
    case ElementType::Air: return ElementType::Earth;
    case ElementType::Fire: return ElementType::Water;
    case ElementType::Water: return ElementType::Fire;
    case ElementType::Earth: return ElementType::Air;
    // None has no opposite, so it maps to itself.
    default: return ElementType::None;
    }
}

} // namespace game
