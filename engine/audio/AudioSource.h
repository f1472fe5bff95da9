#pragma once
// Plays one clip at a time; an object may carry several, added at run time too.
// Disabling the source or its object stops it.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false; // taken at Play

    float volume() const { return volume_; }
    // 0 to 1; applies to the sound playing now as well.
    void SetVolume(float volume);

    // Plays the clip from its start, cutting off what this source played. Nothing without a
    // clip; a warning when the source is not active and enabled.
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnDisable() override { Stop(); }

    template <class V> void Fields(V& v) {
        v("clip", clip);
        v("volume", volume_);
        v("loop", loop);
    }

private:
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
};

} // namespace engine
