/*
 * Gives an engine its one audio backend. Construction installs the silent backend, so backend()
 * can be used at once; SetBackend and a successful OpenSdlMixer replace it whole and destroy the
 * old one with its voices.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend> MakeNull(Engine& engine) {
    // Captures the engine by reference, so the backend must not outlive it.
    return std::make_unique<NullAudioBackend>([&engine] { return engine.time().realtimeSinceStartup; });
}
} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(MakeNull(engine)) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(const Component& component) {
    // A component without an object has no world to ask and falls back to the current engine.
    if (component.gameObject()) return World::Of(*component.gameObject()).engine().System<AudioSystem>();
    return Engine::Current().System<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : MakeNull(engine_);
}

bool AudioSystem::OpenSdlMixer() {
    auto sdl = SdlMixerBackend::Open();
    if (!sdl) {
        Log::Warning("audio: playing silently");
        return false;
    }
    backend_ = std::move(sdl);
    return true;
}

} // namespace engine
