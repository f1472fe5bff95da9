#pragma once
// One tower design of the player: a base, its bought upgrades, an element and
// five module slots. It gives the stats of every tower level (level 0 is the
// bare design: the workshop display and the build price), and turns itself
// into its stored record and back.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Basis.h"
#include "core/Element.h"
#include "core/PrototypeData.h"
#include "core/Upgrade.h"
#include "engine/object/Component.h"
#include "modules/ModulePrototype.h"
#include "modules/TowerStats.h"

namespace game {

class Prototype : public engine::Component {
public:
    static constexpr int MAX_MODES = 5;

    Prototype();

    PrototypeData data; // the record Data() fills
    Basis* MyBasis = nullptr;
    std::vector<Upgrade*> MyUpgrades; // in the order bought
    Element* MyElement = nullptr;
    std::string PrototypeId;
    ModuleSet MyModes; // the slots in order; an empty slot holds none
    // The base values after upgrades; every stats computation recomputes them.
    float StartDamage = 0;
    float StartRange = 0;
    float StartAtkSpeed = 0;
    float StartAoe = 0;

    // How SetData takes a record read from the player's stored text.
    struct StoredText {
        bool oldPlayer = false; // "Damage" and "AtkSpeed" stand for their successors
    };

    // The stored record of this prototype: the base, upgrades and element, the start values and
    // one slot string per slot ("DamageUp_3", "" for an empty slot). A slot whose stored string
    // could not be read back keeps that string.
    const PrototypeData& Data();
    // Takes the record's base, upgrades, element, id and start values as they are (owned copies
    // are kept alive here), and the registry's module for each slot string. A slot string that
    // is damaged or names no module leaves the slot empty, with a warning, and is kept to be
    // written back unchanged by the next Data().
    void SetData(const PrototypeData& record);
    // The same for a record read from stored text, with the registry's assets in place of the
    // reader's copies: the basis and upgrades by name, as the registry answers them (an old
    // player's "Damage" and "AtkSpeed" as their successors), the element by kind. Raises, naming
    // the fault and changing nothing, on a record without an element or with one the registry
    // lacks.
    void SetData(const PrototypeData& record, StoredText stored);

    // Puts a module into a slot (none empties it); the slot's kept stored string is dropped.
    void SetModule(int slot, ModulePrototype* module);
    // The stored string a slot kept because it could not be read back, if any.
    const std::optional<std::string>& KeptSlotText(int slot) const;

    // Start values from the base, multiplied by each upgrade in turn (the area by none).
    void ApplyUpgrades();
    // The stats of tower `level`; slot i is active from level 2 x (i + 1) on.
    [[nodiscard]] TowerStats GetLevel(int level);
    // The build price: the base's first level price with the element's cost bonus.
    int GetBaseCost() const;
    void ApplyElement(TowerStats& result) const;

    template <class V> void Fields(V& v) { PrototypeData::VisitFields(*this, v); }

private:
    // The one place a record's assets and modules are looked up; `stored` as in SetData.
    void Apply(const PrototypeData& record, const StoredText* stored);
    template <class T> engine::Embedded<T> Share(T* asset) const;

    std::array<std::optional<std::string>, MAX_MODES> keptSlots_;
    // Owned copies of a record given to SetData, kept alive while this prototype uses them.
    std::vector<std::shared_ptr<engine::Asset>> heldAssets_;
};

} // namespace game
