// One battle frame at full size: 200 walking enemy units of the game's kinds and 40
// towers of mixed kinds from the game's own templates, with their views, the effects
// manager and the units' health bars, frame after frame at 60 frames a second. Each
// measured frame is paired with one update of a bare DetourCrowd holding the same 200
// agents (same parameters, places and target), timed in the same loop, so the ratio
// holds on a busy machine too. Reported: median, p90 and worst frame of each, in wall
// time and in this thread's CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BareDetour.h"
#include "campaign_kit.h"
#include "app/GameTypes.h"
#include "battle/ModuleAttacker.h"
#include "battle/Movement.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "core/Basis.h"
#include "core/DataAssetDatabase.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/EngineTypes.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "level/UnitPoolSpawner.h"
#include "modules/Prototype.h"

namespace {

using namespace game;
using engine::Vector3;

constexpr int kUnits = 200;
constexpr int kTowers = 40;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLength = 100.0f, kWidth = 14.0f; // the walkable strip, along x

struct TowerKind {
    const char* tower; // the template
    const char* basis; // the registry's basis of the kind
};
const TowerKind kTowerKinds[] = {
    {"RocketTower", "Rocket"}, {"RocketTowerpremium", "RocketPremium"}, {"GaussGun", "Gauss"},
    {"GaussGunPremium", "GaussPremium"}, {"MortarTower", "Mortar"}, {"GatlingTower", "Arrows"},
    {"LaserTower", "Laser"}, {"LaserTowerpremium", "LaserPremium"}, {"DisruptorTower", "Disruptor"},
};
// The walking kinds of the game's waves.
const char* const kUnitKinds[] = {"Grunt", "Brute", "Runner", "Scout", "Paladin", "RocketDisabler",
                                  "Thief", "ShieldedGrunt", "LaserResist", "TowerDisabler", "Minion"};


class Battle {
public:
    Battle() : settings_(std::make_shared<engine::MemorySettingsStore>()) {
        engine::Log::SetQuiet(true);
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        content().SetRoot(TD_CONTENT_DIR);
        ok_ = Build();
    }
    bool ok() const { return ok_; }
    const std::string& problem() const { return problem_; }
    engine::Engine& engine() { return engine_; }
    const std::vector<engine::Ref<UnitBase>>& units() const { return units_; }
    Vector3 core() const { return Movement::CorePosition->position(); }

    int Aiming() const {
        int n = 0;
        for (const auto& t : towers_)
            if (t && t->Gun()) n += t->Gun()->TargetsInRange().empty() ? 0 : 1;
        return n;
    }
    int Walking() const {
        int n = 0;
        for (const auto& u : units_)
            if (u && u->gameObject()->activeInHierarchy()) {
                auto* a = u->GetComponent<engine::NavMeshAgent>();
                n += a && a->velocity().magnitude() > 0.2f ? 1 : 0;
            }
        return n;
    }

private:
    engine::Content& content() { return engine_.System<engine::Content>(); }
    bool Fail(std::string why) {
        problem_ = std::move(why);
        return false;
    }

    bool Build() {
        // The tower test level, stretched to a battle's size: a 100 m strip, the core at its far end.
        auto loaded = engine_.System<engine::SceneManager>().LoadSceneNow("TestLevelTower");
        if (!loaded.ok()) return Fail(loaded.message());
        engine::GameObject* ground = engine::GameObject::Find("Ground");
        auto* src = ground ? ground->GetComponent<engine::NavMeshSource>() : nullptr;
        if (!src) return Fail("no Ground source");
        src->boxes.clear();
        src->AddBox(Vector3(0, -0.5f, 0), Vector3(kLength, 1, kWidth));
        src->MarkChanged();
        auto place = [](const char* name, const Vector3& at) {
            engine::GameObject* go = engine::GameObject::Find(name);
            if (go) go->transform().SetPosition(at);
            return go;
        };
        engine::GameObject* core = place("PointOfPath_down", {kLength / 2 - 3, 0, 0});
        engine::GameObject* exit = place("PointOfPath_upSpawn", {-kLength / 2 + 3, 0, 3});
        place("UnitsPool", {-kLength / 2 + 3, 0, -3});
        if (!core || !exit) return Fail("no path points");
        Movement::CorePosition = &core->transform();
        Movement::ExitPosotion = &exit->transform();
        engine::NavMesh::System().Build();

        // A level's own battle objects: the managers with the effects manager, and the battle
        // screen with its build and tower panels, so that the frame measured is a player's.
        engine::GameObject* battle = content().LoadTemplate("Level/Battle");
        if (!battle) return Fail("no battle template");
        engine::Instantiate(*battle);
        engine_.Step(kFrame);

        if (!PlaceTowers()) return false;
        return SpawnUnits();
    }

    // Two rows beside the strip, the kinds in turn.
    bool PlaceTowers() {
        DataAssetDatabase* db = DataAssetDatabase::Link();
        if (!db) return Fail("no registry");
        std::vector<Prototype*> protos;
        for (const TowerKind& k : kTowerKinds) {
            auto* p = engine::GameObject::Create(std::string("Prototype") + k.tower)->AddComponent<Prototype>();
            p->PrototypeId = k.tower;
            p->MyBasis = db->FindBasisByName(k.basis);
            p->MyElement = db->GetElement(ElementType::None);
            if (!p->MyBasis) return Fail(std::string("no basis ") + k.basis);
            protos.push_back(p);
        }
        engine::Transform* map = &engine::GameObject::Find("UnitsMap")->transform();
        std::vector<engine::Ref<TowerBase>> towers;
        for (int i = 0; i < kTowers; ++i) {
            const size_t kind = static_cast<size_t>(i) % std::size(kTowerKinds);
            engine::GameObject* tpl = content().LoadTemplate(kTowerKinds[kind].tower);
            if (!tpl) return Fail(std::string("no template ") + kTowerKinds[kind].tower);
            engine_.world().BeginBatch();
            engine::GameObject* go = engine::Instantiate(*tpl, map);
            const float x = -kLength / 2 + 6 + (i / 2) * ((kLength - 12) / (kTowers / 2));
            go->transform().SetPosition({x, 0, (i % 2 ? 1.0f : -1.0f) * (kWidth / 2 + 1.5f)});
            auto* tower = go->GetComponent<TowerBase>();
            tower->Init(protos[kind], CurrentDropAreaBonus::None);
            engine_.world().EndBatch();
            towers.emplace_back(tower);
        }
        towers_ = towers;
        for (int f = 0; f < 300; ++f) {
            bool all = true;
            for (const auto& t : towers) all = all && t && t->isSpawned;
            if (all) return true;
            engine_.Step(0.02f);
        }
        return Fail("towers did not finish their spawn");
    }

    // Along the first half of the strip, all bound for the core; with hit points enough to
    // walk the whole measurement under fire.
    bool SpawnUnits() {
        UnitPoolSpawner* pool = UnitPoolSpawner::Link.get();
        engine::GameObject* tpl = content().LoadTemplate("Units/EnemyUnit");
        auto* path = engine::GameObject::Find("Path")->GetComponent<Path>();
        if (!pool || !tpl || !path) return Fail("no pool, path or unit template");
        pool->DefaultUnit = tpl->GetComponent<UnitBase>();
        uint32_t seed = 7;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kUnits; ++i) {
            auto* stats = content().LoadAsset<UnitStats>(kUnitKinds[static_cast<size_t>(i) % std::size(kUnitKinds)]);
            if (!stats) return Fail("no unit stats");
            const Vector3 at(-kLength / 2 + 5 + next() * (kLength / 2 - 10), 0, (next() - 0.5f) * (kWidth - 3));
            UnitBase* u = pool->SpawnUnitInPosition(*stats, path, 0, at, false, 1e6f, true, false);
            if (!u) return Fail("the pool gave no unit");
            units_.emplace_back(u);
        }
        for (int f = 0; f < 120; ++f) engine_.Step(kFrame); // spawned, walking, the towers on them
        return true;
    }

    std::vector<engine::Ref<TowerBase>> towers_;
    engine::Settings settings_;
    engine::Engine engine_;
    std::vector<engine::Ref<UnitBase>> units_;
    bool ok_ = false;
    std::string problem_;
};

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& samples) {
    const double median = bench::Quantile(samples, 0.5);
    state.counters[name + "_med_us"] = median * 1e6;
    state.counters[name + "_p90_us"] = bench::Quantile(samples, 0.9) * 1e6;
    state.counters[name + "_max/med"] = bench::Quantile(samples, 1.0) / median;
}

void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    if (!battle.ok()) {
        state.SkipWithError(battle.problem().c_str());
        return;
    }
    bench::BareReference ref(engine::NavMesh::System());
    bench::BareCrowd& bare = ref.crowd;
    for (const auto& u : battle.units())
        if (u) bare.Add(*u->GetComponent<engine::NavMeshAgent>(), battle.core());

    // Wall time, and this thread's CPU time: on a shared machine a frame's wall time also holds
    // whatever other programs ran meanwhile, its CPU time does not.
    bench::FrameSamples t;
    for (auto _ : state) t.Measure(state, bare, kFrame, [&] { battle.engine().Step(kFrame); });
    const auto& [frames, crowd, frameCpu, crowdCpu] = t;
    using Clock = std::chrono::steady_clock;
    Report(state, "frame", frames);
    Report(state, "crowd", crowd);
    Report(state, "frame_cpu", frameCpu);
    Report(state, "crowd_cpu", crowdCpu);
    state.counters["frame/crowd"] = bench::Quantile(frames, 0.5) / bench::Quantile(crowd, 0.5);
    state.counters["cpu_frame/crowd"] = bench::Quantile(frameCpu, 0.5) / bench::Quantile(crowdCpu, 0.5);
    // The worst frames by name: how many pass twice the median, and where the worst one falls
    // (the shield generators end their shields together every 3 s, at frames 178, 358 and 538).
    {
        const double cpuMedian = state.counters["frame_cpu_med_us"].value * 1e-6;
        int over = 0;
        size_t worst = 0;
        for (size_t i = 0; i < frameCpu.size(); ++i) {
            over += frameCpu[i] > 2 * cpuMedian ? 1 : 0;
            if (frameCpu[i] > frameCpu[worst]) worst = i;
        }
        state.counters["frame_cpu_over_2x"] = over;
        state.counters["frame_cpu_worst_at"] = static_cast<double>(worst);
    }
    state.counters["walking"] = battle.Walking();
    state.counters["aiming"] = battle.Aiming();
    if (const char* dump = std::getenv("TD_BENCH_FRAMES")) { // every frame's time, for a closer look
        if (FILE* f = std::fopen(dump, "w")) {
            for (size_t i = 0; i < frames.size(); ++i)
                std::fprintf(f, "%zu %.1f %.1f %.1f %.1f\n", i, frames[i] * 1e6, crowd[i] * 1e6, frameCpu[i] * 1e6,
                             crowdCpu[i] * 1e6);
            std::fclose(f);
        }
    }
    state.counters["bare_agents"] = bare.count();
    state.counters["bare_walking"] = bare.moving();
    // The physics step alone at the battle's last state (nothing moves, so nothing is said).
    engine::PhysicsWorld& physics = battle.engine().System<engine::PhysicsWorld>();
    std::vector<double> steps;
    for (int i = 0; i < 100; ++i) {
        const auto t0 = Clock::now();
        physics.Simulate();
        steps.push_back(bench::Seconds(Clock::now() - t0));
    }
    state.counters["step_med_us"] = bench::Quantile(steps, 0.5) * 1e6;
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
    state.counters["colliders"] = static_cast<double>(physics.colliders().size());
}
// Ten seconds of battle: every unit is still on its way to the core at the end.
BENCHMARK(BM_BattleFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
