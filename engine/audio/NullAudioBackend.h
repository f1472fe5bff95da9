#pragma once
// Plays nothing, but keeps the state a listener would hear: a voice plays from
// its start for its clip's length (for ever when looping) in real time, which
// goes on while the game is paused.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    // `now` gives the real time in seconds.
    explicit NullAudioBackend(std::function<double()> now) : now_(std::move(now)) {}

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;

    // What tests listen to.
    int PlayingCount() const;
    float VolumeOf(VoiceId voice) const;
    std::string ClipOf(VoiceId voice) const;

private:
    struct Voice {
        std::string clip;
        double start = 0.0;
        double length = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool stopped = false;
    };
    bool Playing(const Voice& v) const;

    std::function<double()> now_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

} // namespace engine
