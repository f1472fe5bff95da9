#pragma once
// The audio backend of an engine: the null one unless the SDL_mixer one is asked for.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/loop/EngineSystem.h"

namespace engine {

class Engine;
class Component;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    static AudioSystem& Of(const Component& component);

    AudioBackend& backend() const { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Switches to SDL_mixer; keeps the null backend (and says so) when no device opens.
    bool OpenSdlMixer();

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace engine
