#pragma once
// What plays sounds for the audio sources. A voice is one play of one clip;
// its id stays unique, so a stale id reads as not playing.
#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = uint32_t; // 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // 0 when the clip cannot be played.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

} // namespace engine
