/*
 * Simulates playback with a table of voices and a clock, without any sound. Play records the start
 * time and clip length, and whether a voice still sounds is worked out from those on each query.
 * Stop only marks a voice, whose entry stays until the next Play sweeps out the ended ones.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

bool NullAudioBackend::Playing(const Voice& v) const {
    // The small slack absorbs rounding: a 0.5 s clip started at 10.0 counts as ended at 10.5 even
    // if the difference comes out a hair below 0.5.
    return !v.stopped && (v.loop || now_() - v.start < v.length - 1e-9);
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // Ended voices are forgotten here, so the table holds only what may still sound.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (Playing(it->second)) ++it;
        else it = voices_.erase(it);
    }
    VoiceId id = next_++;
    // Skips 0 on wrap-around, since 0 means no voice.
    if (next_ == 0) next_ = 1;
    voices_[id] = Voice{clip.name, now_(), clip.length(), volume, loop, false};
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.stopped = true;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Playing(it->second);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

int NullAudioBackend::PlayingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_)
        if (Playing(v)) ++n;
    return n;
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.volume : 0.0f;
}

std::string NullAudioBackend::ClipOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.clip : std::string();
}

} // namespace engine
