#pragma once
// The stored form of one tower prototype, written and read as an XML record.
// Its embedded assets are referred to when the record comes from a live
// prototype, and owned copies carrying the stored values when it was read from
// text; the prototype's SetData swaps those for the registry's.
#include <optional>
#include <string>
#include <vector>

#include "core/Basis.h"
#include "core/Element.h"
#include "core/Upgrade.h"
#include "engine/storage/Embedded.h"

namespace game {

// A registry or content asset as a record field: referred to, as it lives as long as its engine.
template <class T> engine::Embedded<T> ShareAsset(T* asset) { return engine::Embedded<T>::Refer(asset); }

struct PrototypeData {
    static constexpr int SLOT_COUNT = 5;

    engine::Embedded<Basis> MyBasis;
    std::vector<engine::Embedded<Upgrade>> MyUpgrades; // in buying order
    engine::Embedded<Element> MyElement;
    std::optional<std::string> PrototypeId;
    // Per slot: the module's class name, "_" and its level; "" for an empty slot.
    std::vector<std::optional<std::string>> MyModes;
    float StartDamage = 0;
    float StartRange = 0;
    float StartAtkSpeed = 0;
    float StartAoe = 0;

    // An empty upgrade list and five absent slots.
    PrototypeData() : MyModes(SLOT_COUNT) {}
    // A fresh prototype: five empty slots and the registry's None element.
    PrototypeData(std::string id, engine::Embedded<Basis> b);

    template <class V> void Fields(V& v) { VisitFields(*this, v); }

    // The record's fields, in stored order. The prototype component lists the same names with
    // its live types, so both go through this one list.
    template <class R, class V> static void VisitFields(R& r, V& v) {
        v("MyBasis", r.MyBasis);
        v("MyUpgrades", r.MyUpgrades);
        v("MyElement", r.MyElement);
        v("PrototypeId", r.PrototypeId);
        v("MyModes", r.MyModes);
        v("StartDamage", r.StartDamage);
        v("StartRange", r.StartRange);
        v("StartAtkSpeed", r.StartAtkSpeed);
        v("StartAoe", r.StartAoe);
    }
};

} // namespace game
