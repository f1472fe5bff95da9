#pragma once
// Test-scene recorders for the balancing data. A TestTower stands on one build
// spot with one ViewRelayForTestTower per basis; each relay is a range trigger
// that reports when the test unit (a UnitForTesting) enters and leaves it, and
// the tower keeps the game times per basis name: entered, left, entered, ...
#include <map>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/util/Event.h"

namespace game {

class Basis;

class ViewRelayForTestTower : public engine::Component {
public:
    Basis* MyBasis = nullptr;
    engine::Ref<engine::CapsuleCollider> ColliderOfView;
    engine::Event<std::string> entered;
    engine::Event<std::string> left;

    // The range of the basis at tower level 6.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The trigger's radius; 0 without a collider. Writing makes the trigger when needed.
    virtual float Range() const;
    virtual void SetRange(float value);

    template <class V> void Fields(V& v) {
        v("MyBasis", MyBasis);
        v("ColliderOfView", ColliderOfView);
    }
};

class TestTower : public engine::Component {
public:
    std::map<std::string, std::vector<float>> times;
    std::vector<engine::Ref<ViewRelayForTestTower>> Relays;

    void Awake() override;
    // Appends the current game time to the basis's list.
    void OnTowerRangeEnterExit(std::string basisName);
    // A reset in the editor: nothing recorded.
    void Reset() { times.clear(); }

    template <class V> void Fields(V& v) { v("Relays", Relays); }

private:
    void OnEnter(std::string basisName);
    // A leave without an open enter (the unit became attackable inside the range) is not
    // recorded: it would shift every later (entered, left) pair.
    void OnLeave(std::string basisName);
};

} // namespace game
