// Cost of the physics step and of the sphere query at battle size:
// 300 moving units (capsules on the units layer) and 60 tower range rings.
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
constexpr float kMap = 200.0f;
constexpr int kUnitsLayer = 9;
constexpr int kIgnoreLayer = 2;

class ContactCounter : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct Battle {
    Engine engine;
    std::vector<Transform*> units;
    std::vector<Vector3> velocity;
    uint32_t seed = 12345;

    float Next() { // small deterministic generator, so every run sees the same battle
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    Battle() {
        Log::SetQuiet(true);
        GameObject* map = GameObject::Create("map");
        for (int i = 0; i < kTowers; ++i) {
            GameObject* tower = GameObject::Create("tower", &map->transform());
            tower->transform().SetLocalPosition({Next() * kMap, 0, Next() * kMap});
            GameObject* ring = GameObject::Create("MaxRangeRelay", &tower->transform());
            ring->layer = kIgnoreLayer;
            auto* c = ring->AddComponent<CapsuleCollider>();
            c->isTrigger = true;
            c->radius = 15 + 10 * Next();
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
            velocity.push_back(Vector3(Next() - 0.5f, 0, Next() - 0.5f) * 0.4f);
            unit->transform().SetLocalRotation(Quaternion::LookRotation(velocity.back()));
        }
    }

    void Move() {
        for (size_t i = 0; i < units.size(); ++i) {
            Vector3 p = units[i]->localPosition() + velocity[i];
            if (p.x < 0 || p.x > kMap) velocity[i].x = -velocity[i].x;
            if (p.z < 0 || p.z > kMap) velocity[i].z = -velocity[i].z;
            units[i]->SetLocalPosition(p);
            units[i]->SetLocalRotation(Quaternion::LookRotation(velocity[i]));
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battle battle;
    PhysicsWorld& physics = battle.engine.System<PhysicsWorld>();
    physics.Simulate();
    size_t contacts = 0;
    for (auto _ : state) {
        battle.Move();
        physics.Simulate();
        contacts += physics.contactCount();
    }
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Battle battle;
    size_t found = 0;
    for (auto _ : state) {
        Vector3 at(battle.Next() * kMap, 0, battle.Next() * kMap);
        auto hits = Physics::OverlapSphere(at, 10.0f, 1 << kUnitsLayer, QueryTriggerInteraction::Ignore);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

} // namespace
