// Frame cost of the object model and loop.
#include <benchmark/benchmark.h>

#include "engine/loop/Engine.h"
#include "engine/loop/Routine.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

class PerFrame : public Component {
public:
    float acc = 0;
    void Update() override { acc += 1.0f; }
};
class PerStep : public Component {
public:
    float acc = 0;
    void FixedUpdate() override { acc += 1.0f; }
};
// Overrides neither update callback, so it adds to the component count without any per-frame work
// of its own.
class Idle : public Component {};
class Sleeper : public Component {
public:
    // Never finishes: at 0.02 s a step, each wait spans 1000 / 0.02 = 50,000 frames, so nearly
    // every frame finds the routine still waiting.
    Routine Sleep() {
        while (true) co_await Seconds{1000.0};
    }
};

// With one fixed step per frame, each timed step makes 1000 Update and 1000 FixedUpdate calls.
void BM_FrameWith1000Objects(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine eng;
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("o");
        go->AddComponent<PerFrame>();
        go->AddComponent<PerStep>();
        go->AddComponent<Idle>();
    }
    // Stepped once untimed, so first-frame work stays out of the measurement.
    eng.Step(0.02f);
    for (auto _ : state) eng.Step(0.02f); // one fixed step per frame
}
BENCHMARK(BM_FrameWith1000Objects);

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine eng;
    for (int i = 0; i < 100; ++i) {
        auto* s = GameObject::Create("s")->AddComponent<Sleeper>();
        // 100 sleepers with 100 routines each make the 10,000.
        for (int k = 0; k < 100; ++k) (void)s->StartRoutine(s->Sleep());
    }
    eng.Step(0.02f);
    for (auto _ : state) eng.Step(0.02f);
}
BENCHMARK(BM_FrameWith10000WaitingRoutines);

} // namespace
