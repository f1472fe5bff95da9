#include "engine/loop/Engine.h"

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : routines_(std::make_unique<RoutineScheduler>(time_)), previous_(g_current) {
    g_current = this;
    world_ = std::make_unique<World>(*this);
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still use systems), then the systems, newest first.
    world_.reset();
    while (!systems_.empty()) systems_.pop_back();
    systemIndex_.clear();
    routines_.reset();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys) {
    EngineSystem* raw = sys.get();
    auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->Order(),
                                [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->Order(); });
    systems_.insert(pos, std::move(sys));
    systemIndex_[type] = raw;
}

void Engine::Step(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    World& w = *world_;
    TimeState& t = time_;

    // 1. Time
    t.frameCount += 1;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup += realDelta;
    float scaled = std::min(realDelta * std::max(t.timeScale, 0.0f), t.maximumDeltaTime);
    t.frameDeltaTime = scaled;
    // The first frame sets the smoothed time; later ones move it a fifth of the way.
    t.smoothDeltaTime = t.frameCount == 1 ? scaled : t.smoothDeltaTime + (scaled - t.smoothDeltaTime) * 0.2f;
    t.frameTime += scaled;
    t.deltaTime = scaled;
    t.time = t.frameTime;

    // 2. Pending starts
    w.RunPendingStarts();

    // 3. Fixed steps on scaled time (a paused game runs none)
    t.fixedAccumulator += scaled;
    const double eps = 1e-7;
    while (t.fixedDeltaTime > 0.0f && t.fixedAccumulator + eps >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.time = t.fixedTime;
        t.deltaTime = t.fixedDeltaTime;
        w.RunPendingStarts();
        w.RunPass(PassFixedUpdate);
        ForSystems([](EngineSystem& s) { s.FixedStep(); });
        routines_->RunFixedStep();
        t.inFixedStep = false;
    }
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;
    t.time = t.frameTime;
    t.deltaTime = t.frameDeltaTime;

    // 4. Input and UI
    ForSystems([](EngineSystem& s) { s.Input(); });

    // 5. Update and the routines waiting on frames and time
    w.RunPendingStarts();
    w.RunPass(PassUpdate);
    routines_->RunAfterUpdate();

    // 6. Tweens
    ForSystems([](EngineSystem& s) { s.Tweens(); });

    // 7. LateUpdate
    w.RunPendingStarts();
    w.RunPass(PassLateUpdate);

    // 8. Render
    ForSystems([](EngineSystem& s) { s.Render(); });

    // 9. End of frame
    w.RunPendingStarts();
    routines_->RunEndOfFrame();
    ForSystems([](EngineSystem& s) { s.EndOfFrame(); });

    // 10. Deferred destruction
    w.FlushDestroyed();
}

void Engine::Run(float seconds, float dt) {
    if (dt <= 0.0f) return;
    double end = time_.realtimeSinceStartup + seconds;
    while (time_.realtimeSinceStartup + dt * 0.5 < end && !quitRequested_) Step(dt);
}

} // namespace engine
