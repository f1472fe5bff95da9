/*
 * Plays a clip through the backend as one voice at a time, whose id is kept in voice_.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    // With no voice the clamped volume just waits for the next Play.
    if (voice_) AudioSystem::Of(*this).backend().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource of '", gameObject() ? gameObject()->name : std::string("?"),
                     "': cannot play while disabled or inactive");
        return;
    }
    // Stopping comes before the clip check, so Play without a clip still silences the previous
    // sound.
    Stop();
    if (!clip) return;
    voice_ = AudioSystem::Of(*this).backend().Play(*clip, volume_, loop);
}

void AudioSource::Stop() {
    if (!voice_) return;
    AudioSystem::Of(*this).backend().Stop(voice_);
    voice_ = 0;
}

// voice_ keeps its id after a sound ends by itself, so the backend has to be asked.
bool AudioSource::isPlaying() const { return voice_ && AudioSystem::Of(*this).backend().IsPlaying(voice_); }

} // namespace engine
