/*
 * Holds the backend and screen size of one engine and runs its visual frame. Render steps the
 * particle systems before the backend draws, so the picture shows this frame's particles. The
 * backend is given the whole system and can ask it for its lists and camera passes.
 */
#include "engine/render/RenderSystem.h"

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/backends/null/NullRenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

// A component without an object has no world to ask, so the current engine's system answers.
RenderSystem& RenderSystem::Of(const Component& component) {
    if (component.gameObject()) return World::Of(*component.gameObject()).engine().System<RenderSystem>();
    return Engine::Current().System<RenderSystem>();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null falls back to the null backend, so Render and backend() can use backend_ unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

std::vector<CameraPass> RenderSystem::CameraPasses() const {
    std::vector<CameraPass> passes;
    for (bool overUI : {false, true})
        for (Camera* c : cameras)
            if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && c->seesUI() == overUI)
                passes.push_back({c, false, overUI});
    // Depths 5 and 1 with a UI camera at 0 give 1, 5, 0. Equal depths keep their enabling order
    // because the sort is stable.
    std::stable_sort(passes.begin(), passes.end(), [](const CameraPass& a, const CameraPass& b) {
        if (a.overUI != b.overUI) return !a.overUI;
        return a.camera->depth < b.camera->depth;
    });
    // Set after sorting, because only the pass drawn first may clear; a later clear would wipe the
    // earlier passes.
    if (!passes.empty()) passes.front().clear = true;
    return passes;
}

void RenderSystem::Render() {
    const float dt = engine_.time().deltaTime;
    for (ParticleSystem* ps : particleSystems)
        if (!ps->IsPendingDestroy()) ps->Simulate(dt);
    backend_->Draw(*this);
}

} // namespace engine
