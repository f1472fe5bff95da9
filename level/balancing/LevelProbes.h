#pragma once
// Small probes for the designers' test scenes: a character moved by the arrow
// keys, a navigation agent pacing between two points, a battle screen that only
// counts a zone's updates, a unit view hit again and again, and two markers.
// Nothing in the game's own flow creates them.
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/util/Math.h"
#include "level/Watcher.h"
#include "visuals/UnitVisual.h"

namespace game {

class PlayerLookTestScript : public engine::Component {
public:
    float speed = 1;
    engine::Vector3 MyMove;

    void Update() override;

    template <class V> void Fields(V& v) { v("speed", speed); }
};

class TestNavigationCharacter : public engine::Component {
public:
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::NavMeshAgent> agent;
    bool side = false;
    int turns = 0; // how often `side` flipped: what a probe run reports

    void Update() override;

    template <class V> void Fields(V& v) {
        v("start", start);
        v("end", end);
        v("agent", agent);
        v("side", side);
    }
};

class TDTestPresenter : public engine::Component {
public:
    engine::Ref<engine::UILabel> labelHp;
    int countmaxHp = 10;
    int hp = 0;
    engine::Ref<Watcher> watcher;

    void Awake() override;
    void OnDestroy() override;
    // For the test scene's button: starts the scene again.
    void Restart();

    template <class V> void Fields(V& v) {
        v("labelHp", labelHp);
        v("countmaxHp", countmaxHp);
        v("watcher", watcher);
    }

private:
    void OnUnitsUpdated(Watcher* zone);
    void Show();
    // The watcher subscribed to, so the handler comes off the same one.
    engine::Ref<Watcher> listening_;
};

class TackeDamageVisualScript : public engine::Component {
public:
    engine::Ref<UnitVisual> visual;
    float timePerDamage = 2;
    float lastTime = 0;
    int hits = 0; // hits shown so far: what a probe run reports

    void Start() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("visual", visual);
        v("timePerDamage", timePerDamage);
    }
};

// Markers for the designers; they do nothing.
class WaveWinner : public engine::Component {
public:
    int wave = 0; // the number of waves already passed

    template <class V> void Fields(V& v) { v("wave", wave); }
};

class StatsExtractor : public engine::Component {
public:
    engine::Ref<engine::GameObject> MyObject;

    template <class V> void Fields(V& v) { v("MyObject", MyObject); }
};

} // namespace game
