// Cost of the physics step and of the sphere query at battle size:
// 300 moving units (capsules on the units layer) and 60 tower range rings; and the
// crowded step of a battle strip: 200 moving trigger capsules against 40 range columns.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/util/Log.h"

namespace {

using namespace engine;

constexpr int kUnits = 300;
constexpr int kTowers = 60;
// Side of the square field. Positions run from 0 to 200 on x and z, so the origin is a corner and
// not the middle.
constexpr float kMap = 200.0f;
// A layer index, not a mask. The sphere query shifts it into a bit, 1 << 9 = 512, which leaves out
// the rings on layer 2.
constexpr int kUnitsLayer = 9;
constexpr int kIgnoreLayer = 2;

// Gives trigger events a receiver that does next to no work. In Battle the rings carry it and the
// units do not; in TriggerCrowd both do.
class ContactCounter : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct Battle {
    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after the vectors that point at their transforms.
    Engine engine;
    std::vector<Transform*> units;
    // Displacement per step, not per second; entry i belongs to units[i], so the two vectors must
    // grow together.
    std::vector<Vector3> velocity;
    uint32_t seed = 12345;

    float Next() { // small deterministic generator, so every run sees the same battle
        // Unsigned overflow wraps modulo 2^32 by definition. Dropping the low 8 bits leaves 24,
        // which a float holds exactly, so the result lies in [0, 1) and never rounds up to 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    Battle() {
        Log::SetQuiet(true);
        GameObject* map = GameObject::Create("map");
        // Each tower takes three draws (x, z, radius) and each unit below takes four (x, z and two
        // for velocity). An added or reordered draw shifts every later value and so changes the
        // battle being measured.
        for (int i = 0; i < kTowers; ++i) {
            GameObject* tower = GameObject::Create("tower", &map->transform());
            tower->transform().SetLocalPosition({Next() * kMap, 0, Next() * kMap});
            GameObject* ring = GameObject::Create("MaxRangeRelay", &tower->transform());
            ring->layer = kIgnoreLayer;
            auto* c = ring->AddComponent<CapsuleCollider>();
            c->isTrigger = true;
            c->radius = 15 + 10 * Next();
            // The height follows the radius: a ring of radius 15 is 60 high, one of radius 20 is
            // 80.
            c->height = 4 * c->radius;
            ring->AddComponent<ContactCounter>();
        }
        for (int i = 0; i < kUnits; ++i) {
            GameObject* unit = GameObject::Create("unit", &map->transform());
            unit->layer = kUnitsLayer;
            unit->transform().SetLocalPosition({Next() * kMap, 0, Next() * kMap});
            auto* c = unit->AddComponent<CapsuleCollider>();
            c->radius = 1;
            c->height = 3;
            c->axis = CapsuleCollider::Z;
            units.push_back(&unit->transform());
            // Each component falls in -0.2 to 0.2 per step: a draw of 0.75 gives (0.75 - 0.5) *
            // 0.4 = 0.1.
            velocity.push_back(Vector3(Next() - 0.5f, 0, Next() - 0.5f) * 0.4f);
            unit->transform().SetLocalRotation(Quaternion::LookRotation(velocity.back()));
        }
    }

    void Move() {
        for (size_t i = 0; i < units.size(); ++i) {
            Vector3 p = units[i]->localPosition() + velocity[i];
            // The step is applied even when it leaves the field; just the velocity turns, and the
            // next step brings the unit back. From x = 199.9 at 0.2 it goes to 200.1, then returns
            // to 199.9.
            if (p.x < 0 || p.x > kMap) velocity[i].x = -velocity[i].x;
            if (p.z < 0 || p.z > kMap) velocity[i].z = -velocity[i].z;
            units[i]->SetLocalPosition(p);
            // Set after the bounce test, so a unit that has just turned already faces its new
            // direction.
            units[i]->SetLocalRotation(Quaternion::LookRotation(velocity[i]));
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battle battle;
    PhysicsWorld& physics = battle.engine.System<PhysicsWorld>();
    // One step before timing takes in the freshly created colliders, so the loop measures a
    // running battle and not its setup.
    physics.Simulate();
    size_t contacts = 0;
    for (auto _ : state) {
        // Moving the units is part of the timed work, together with the step that follows it.
        battle.Move();
        physics.Simulate();
        contacts += physics.contactCount();
    }
    // kAvgIterations divides the sum by the iteration count, so 3000 contacts over 10 iterations
    // are reported as 300.
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// 200 upright trigger capsules walking up and down a 100 x 14 strip, as a wave does, thick
// enough that each overlaps a dozen others, and 40 static range columns along its sides.
struct TriggerCrowd {
    Engine engine;
    std::vector<Transform*> units;
    std::vector<float> speed;
    uint32_t seed = 4242;

    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    TriggerCrowd() {
        Log::SetQuiet(true);
        for (int i = 0; i < 40; ++i) {
            GameObject* ring = GameObject::Create("MaxRangeRelay");
            ring->layer = kIgnoreLayer;
            // i / 2 is integer division, so columns come in pairs that share an x, the even one at
            // z = -8.5 and the odd one at 8.5. The pairs run from x = -44 to -44 + 19 * 4.4 =
            // 39.6.
            ring->transform().SetPosition({-44.0f + (i / 2) * 4.4f, 0, i % 2 ? 8.5f : -8.5f});
            auto* c = ring->AddComponent<CapsuleCollider>();
            c->isTrigger = true;
            // From 6 up to 12. Standing 8.5 off the middle line, the narrowest column reaches in
            // to 2.5 and one wider than 8.5 crosses the line.
            c->radius = 6 + 6 * Next();
            c->height = 40;
            ring->AddComponent<ContactCounter>();
        }
        for (int i = 0; i < 200; ++i) {
            GameObject* unit = GameObject::Create("unit");
            unit->layer = kUnitsLayer;
            unit->transform().SetPosition({-50 + Next() * 100, 0, (Next() - 0.5f) * 12});
            auto* c = unit->AddComponent<CapsuleCollider>();
            // Unlike the units of Battle these are triggers too, so overlaps between two units are
            // trigger pairs as well.
            c->isTrigger = true;
            c->radius = 0.4f + 0.8f * Next();
            c->height = 2;
            // Half the height, which puts the object's origin at the capsule's foot.
            c->center = {0, 1, 0};
            unit->AddComponent<ContactCounter>();
            units.push_back(&unit->transform());
            speed.push_back((Next() - 0.5f) * 0.12f); // up to 3 m/s at 50 steps a second
        }
    }

    void Move() {
        for (size_t i = 0; i < units.size(); ++i) {
            Vector3 p = units[i]->position();
            p.x += speed[i];
            // Same turn as in Battle::Move, but along x alone: z keeps its starting value, so a
            // unit stays in its lane and beside the same columns.
            if (p.x < -50 || p.x > 50) speed[i] = -speed[i];
            units[i]->SetPosition(p);
        }
    }
};

void BM_PhysicsStepTriggerCrowd(benchmark::State& state) {
    TriggerCrowd crowd;
    PhysicsWorld& physics = crowd.engine.System<PhysicsWorld>();
    physics.Simulate();
    size_t contacts = 0;
    for (auto _ : state) {
        crowd.Move();
        physics.Simulate();
        contacts += physics.contactCount();
    }
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepTriggerCrowd)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Battle battle;
    size_t found = 0;
    for (auto _ : state) {
        // The centres continue the generator from where the constructor left it. Nothing moves
        // between queries; just the centre changes.
        Vector3 at(battle.Next() * kMap, 0, battle.Next() * kMap);
        // A circle of radius 10 covers about 314 of the 40000 square units, so some 300 * 314 /
        // 40000 = 2.4 unit centres fall inside per query, plus capsules that merely reach in.
        auto hits = Physics::OverlapSphere(at, 10.0f, 1 << kUnitsLayer, QueryTriggerInteraction::Ignore);
        found += hits.size();
        // Keeps the compiler from dropping the query's result as unneeded.
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

} // namespace
