/*
 * Builds small scenes for collider tests and turns the trigger messages they cause into strings
 * that can be compared. Unit and Zone make an object with a sphere collider and attach a recorder,
 * which writes into the fixture's one shared list. PhysicsStep then advances the engine, and
 * TakeEvents hands over what was written and empties the list. A test therefore places objects,
 * steps and takes the events, in that order, and a take covers just what came since the one
 * before.
 */
#pragma once
// Objects with colliders, a recorder of trigger messages, and one physics step per frame.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace physics_test {

using namespace engine;

// Writes "<own object> enter|exit <other object>" for every message it receives.
class TriggerRecorder : public Component {
public:
    // Not owned. While it is null, messages are dropped.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        if (out) out->push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
};

class PhysicsFixture : public testing_support::EngineFixture {
protected:
    static constexpr float kFixed = 0.02f;

    // One frame holding exactly one fixed step.
    void PhysicsStep(int steps = 1) { Step(steps, kFixed); }

    // The swap leaves the member empty, so a second call with no step in between returns nothing.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> e;
        e.swap(events);
        return e;
    }

    GameObject* Unit(const std::string& name, const Vector3& pos, float radius = 0.5f, bool trigger = false,
                     int layer = 0) {
        GameObject* go = Make(name);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        Record(go);
        return go;
    }
    GameObject* Zone(const std::string& name, const Vector3& pos, float radius = 1.0f, int layer = 2) {
        return Unit(name, pos, radius, true, layer);
    }
    // Unit and Zone already call this. A further call on the same object adds a second recorder to
    // the same list.
    TriggerRecorder* Record(GameObject* go) {
        auto* r = go->AddComponent<TriggerRecorder>();
        r->out = &events;
        return r;
    }
    PhysicsWorld& physics() { return engine.System<PhysicsWorld>(); }

    std::vector<std::string> events;
};

} // namespace physics_test
