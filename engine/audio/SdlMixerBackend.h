#pragma once
// Plays clips through SDL_mixer, one mixer channel per voice. Opened only when
// asked (the windowed game); headless runs and tests use the null backend.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    // Opens the audio device; none (and the reason logged) when it cannot.
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

private:
    SdlMixerBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;

    std::unordered_map<std::string, Mix_Chunk*> chunks_; // by file path
    std::vector<VoiceId> channelVoice_;                    // the voice each channel plays last
    VoiceId next_ = 1;
};

} // namespace engine
