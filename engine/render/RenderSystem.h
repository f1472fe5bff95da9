#pragma once
// Lists the enabled visual components of an engine, steps the particle
// systems in game time and hands the frame to a backend, in the Render hook.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Engine;
class Component;
class Renderer;
class ParticleSystem;
class TextMesh;
class Light;
class Camera;

// Components in the order they were enabled.
template <class T> class RenderList {
public:
    // Thousands are listed in a battle and many switch each frame: membership by hash, not by scan.
    void Add(T* item) {
        if (members_.insert(item).second) items_.push_back(item);
    }
    void Remove(T* item) {
        if (members_.erase(item) == 0) return;
        // From the back: what was enabled last (shots, bursts) is usually the first to go.
        auto it = std::find(items_.rbegin(), items_.rend(), item);
        items_.erase(std::next(it).base());
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t i) const { return items_[i]; }

private:
    std::vector<T*> items_;
    std::unordered_set<const T*> members_;
};

// One camera's part of a frame.
struct CameraPass {
    Camera* camera = nullptr;
    bool clear = false;  // the first pass clears the screen with its camera's background
    bool overUI = false; // drawn after the UI (the camera looks at the UI layer)
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The render system of the engine that owns `component`.
    static RenderSystem& Of(const Component& component);

    void Render() override;

    // Replaces the backend (the null one until then).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() const { return *backend_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // The enabled cameras as a frame draws them: those that do not look at the UI layer in
    // increasing depth, then those that do, in increasing depth (equal depths in the order
    // they were enabled).
    std::vector<CameraPass> CameraPasses() const;

    // Seeds for the particle systems' own generators, in the order they first emit.
    uint32_t NextParticleSeed() { return (0x9E3779B9u ^ (++particleSeeds_ * 2654435761u)) | 1u; }

    RenderList<Renderer> renderers; // meshes, skinned meshes, lines, sprites
    RenderList<ParticleSystem> particleSystems;
    RenderList<TextMesh> texts;
    RenderList<Light> lights;
    RenderList<Camera> cameras;

private:
    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    uint32_t particleSeeds_ = 0;
};

} // namespace engine
