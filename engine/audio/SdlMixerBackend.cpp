/*
 * Maps voice ids to SDL_mixer channels and caches the loaded chunks by path. Play picks a channel
 * and writes a fresh id into channelVoice_; the other calls search that table for the id and do
 * nothing when it is not there. Open has to succeed before there is an object at all, so the
 * destructor can count on an open device.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// Adding one half rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 + 0.5 = 90.1,
// so 90.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: SDL audio unavailable: ", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("audio: cannot open the audio device: ", Mix_GetError());
        // Undoes the init above, as no backend exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int channels = Mix_AllocateChannels(kChannels);
    auto backend = std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
    backend->channelVoice_.assign(static_cast<size_t>(channels), 0);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // The order matters: channels stop before the chunks they play are freed, and chunks are freed
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    if (clip.path().empty()) return nullptr;
    auto it = chunks_.find(clip.path());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path().c_str());
    if (!chunk) Log::Error("audio: cannot load '", clip.path(), "': ", Mix_GetError());
    chunks_[clip.path()] = chunk; // a failure is remembered too, and logged once
    return chunk;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    // Unused channels hold 0 in the table, so searching for 0 would find one of them.
    if (voice == 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // The first -1 takes any free channel; as loop count, -1 repeats without end and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0; // every channel busy
    if (static_cast<size_t>(channel) >= channelVoice_.size()) channelVoice_.resize(static_cast<size_t>(channel) + 1, 0);
    Mix_Volume(channel, ToMixVolume(volume));
    VoiceId id = next_++;
    if (next_ == 0) next_ = 1;
    // Overwrites the id of the voice that ended here, so a late Stop or SetVolume with the old id
    // finds no channel and cannot touch the new sound.
    channelVoice_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

} // namespace engine
