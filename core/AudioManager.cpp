/*
 * Turns bus events into clips played on audio sources. A sound request passes its setting flag, is
 * resolved from name to clip through a cache, and then takes the next source of a ring, so sounds
 * overlap until the ring wraps; music has one source of its own. The two setting flags are copies
 * of stored values, and a config event reloads them and starts or stops playback to match. Awake
 * subscribes the handlers, and OnDestroy takes back the same subscriptions.
 */
#include "core/AudioManager.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"

namespace game {

engine::Ref<AudioManager> AudioManager::link_;

namespace {
// Answers 1 (on) both when the key is absent and when there is no settings store, so a missing
// store does not mute the game.
int StoredFlag(const char* key) {
    engine::Settings* s = engine::Settings::CurrentOrNull();
    return s ? s->GetInt(key, 1) : 1;
}
} // namespace

void AudioManager::Awake() {
    // A second instance removes only this component, not its object, and returns before
    // subscribing, which leaves subscribed_ false.
    if (link_ && link_.get() != this) {
        engine::Destroy(this);
        return;
    }
    link_ = this;
    Messenger<std::string, bool, float>::AddListener(GameEvents::PlayMusic, {this, &AudioManager::PlaySomeMusic});
    Messenger<std::string, float>::AddListener(GameEvents::PlaySound, {this, &AudioManager::PlaySomeSound});
    Messenger<std::string, float, bool>::AddListener(GameEvents::PlayLoopSound, {this, &AudioManager::PlayLoopSomeSound});
    Messenger<std::string, float, float>::AddListener(GameEvents::PlayTimeSound, {this, &AudioManager::PlaySoundAtTime});
    Messenger<>::AddListener(GameEvents::ConfigUpdate, {this, &AudioManager::UpdateConfig});
    subscribed_ = true;
    musicSource = gameObject()->AddComponent<engine::AudioSource>();
    engine::Engine::Current().System<engine::SceneManager>().sceneLoaded.Add({this, &AudioManager::OnSceneLoaded});
    // While lastMusic is empty this call only loads the two flags and starts no music.
    UpdateConfig();
    engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    // A duplicate that left Awake early stops here, so it removes no listener and leaves link_
    // pointing at the first instance.
    if (!subscribed_) return;
    if (link_.get() == this) link_.Reset();
    Messenger<std::string, bool, float>::RemoveListener(GameEvents::PlayMusic, {this, &AudioManager::PlaySomeMusic});
    Messenger<std::string, float>::RemoveListener(GameEvents::PlaySound, {this, &AudioManager::PlaySomeSound});
    Messenger<std::string, float, bool>::RemoveListener(GameEvents::PlayLoopSound, {this, &AudioManager::PlayLoopSomeSound});
    Messenger<std::string, float, float>::RemoveListener(GameEvents::PlayTimeSound, {this, &AudioManager::PlaySoundAtTime});
    Messenger<>::RemoveListener(GameEvents::ConfigUpdate, {this, &AudioManager::UpdateConfig});
    // The scene system is looked up with a null test, unlike in Awake, so destruction also works
    // once that system is gone.
    if (auto* sm = engine::Engine::Current().FindSystem<engine::SceneManager>())
        sm->sceneLoaded.Remove({this, &AudioManager::OnSceneLoaded});
    subscribed_ = false;
}

// Scans a table of names and field addresses, so the fields are read as they stand at the call and
// only the chosen pointer is copied. An unknown name gives null, and so does a known name whose
// field was left unset.
std::shared_ptr<engine::AudioClip> AudioManager::GetSound(const std::string& name) const {
    const std::pair<const char*, const std::shared_ptr<engine::AudioClip>*> table[] = {
        {ButtonClick, &ButtonClickClip},         {BuySound, &BuySoundClip},
        {ButtonUnAvaleble, &ButtonUnAvalebleClip}, {SimpleShoot, &SimpleShootClip},
        {LightningLoop, &LightningLoopClip},     {WinMusic, &WinMusicClip},
        {LoseMusic, &LoseMusicClip},             {LighningShoot, &LighningShootClip},
        {LighningShootAOE, &LighningShootAOEClip}, {StarActivate, &StarActivateClip},
        {GAUS_GUN_SHOOT, &GAUS_GUN_SHOOTClip},   {MortarShot, &MortarShotClip},
        {MortarExplosion, &MortarExplosionClip}, {RocketLoop, &RocketLoopClip},
        {RocketExplosion, &RocketExplosionClip}, {MUSIC_INBUTTLE, &MUSIC_INBUTTLEClip},
        {MainMenu, &MainMenuClip},
    };
    for (const auto& [n, field] : table)
        if (name == n) return *field;
    return nullptr;
}

// The first lookup of a name fixes its answer, null included: a clip field assigned later is not
// seen by the methods that come through here.
std::shared_ptr<engine::AudioClip> AudioManager::CachedClip(const std::string& name) {
    auto it = audioClip.find(name);
    if (it == audioClip.end()) it = audioClip.emplace(name, GetSound(name)).first;
    return it->second;
}

// The index must lie inside the ring; callers wrap it first. An empty slot gets a new source on
// this object at first use, so a ring may start as a mere number of empty entries.
engine::AudioSource* AudioManager::SourceAt(std::vector<engine::Ref<engine::AudioSource>>& ring, int index) {
    auto& slot = ring[static_cast<size_t>(index)];
    if (!slot) slot = gameObject()->AddComponent<engine::AudioSource>();
    return slot.get();
}

void AudioManager::PlaySomeSound(std::string name, float volume) {
    if (soundEnable_) PlaySound(name, volume, 0.0f);
}

void AudioManager::PlaySound(const std::string& name, float volume, float time) {
    if (soundSources.empty()) {
        engine::Log::Warning("Sound sources Init Problem");
        return;
    }
    if (name.empty()) return;
    // Steps to the next source and wraps: with three sources the index runs 0, 1, 2, and then 2 +
    // 1 >= 3 gives 0, so a fourth sound cuts off the first if it still plays. The step comes
    // before the clip lookup, so an unknown name also uses up a turn.
    _activSound = _activSound + 1 >= static_cast<int>(soundSources.size()) ? 0 : _activSound + 1;
    auto c = CachedClip(name);
    if (!c) return;
    engine::AudioSource* src = SourceAt(soundSources, _activSound);
    src->Stop();
    // The source may have looped for an earlier sound, so the flag is set afresh each time.
    src->loop = time > 0.0f;
    src->clip = c;
    src->SetVolume(volume);
    src->Play();
}

void AudioManager::PlaySoundAtTime(std::string name, float volume, float time) {
    if (soundEnable_) PlaySound(name, volume, time);
}

void AudioManager::PlayLoopSomeSound(std::string name, float volume, bool start) {
    // A stop is honoured whatever the sound setting, so no loop outlives its sender.
    if (!start) {
        StopLoopSaound(name);
        return;
    }
    if (soundEnable_) PlayLoopSound(name, volume, 0.0f);
}

void AudioManager::PlayLoopSound(const std::string& name, float volume, float /*time*/) {
    // With no loop sources set in the scene, two empty slots are made, so a third loop replaces
    // the first. This ring is separate from the effects, so a burst of short effects cannot cut a
    // loop off.
    if (soundLoopSources.empty()) soundLoopSources.resize(2);
    if (name.empty()) return;
    _activSoundLoop = _activSoundLoop + 1 >= static_cast<int>(soundLoopSources.size()) ? 0 : _activSoundLoop + 1;
    auto c = CachedClip(name);
    if (!c) return;
    engine::AudioSource* src = SourceAt(soundLoopSources, _activSoundLoop);
    src->Stop();
    src->loop = true;
    src->clip = c;
    src->SetVolume(volume);
    src->Play();
}

// Compares the clip's own name, not the name it was requested by, so the two must agree for a stop
// to find its sound. Only the first match stops: two running loops of one clip need two calls.
void AudioManager::StopFirstPlaying(std::vector<engine::Ref<engine::AudioSource>>& ring, const std::string& name,
                                    bool looping) {
    for (auto& r : ring) {
        engine::AudioSource* s = r.get();
        if (s && s->clip && s->isPlaying() && (!looping || s->loop) && s->clip->name == name) {
            s->Stop();
            return;
        }
    }
}

void AudioManager::StopLoopSaound(const std::string& name) { StopFirstPlaying(soundLoopSources, name, true); }
void AudioManager::StopPlaySaound(const std::string& name) { StopFirstPlaying(soundSources, name, true); }

// Covers both rings but not musicSource, so music plays on.
void AudioManager::StopAllSound() {
    for (auto* ring : {&soundSources, &soundLoopSources})
        for (auto& r : *ring)
            if (engine::AudioSource* s = r.get(); s && s->clip && s->isPlaying()) s->Stop();
}

void AudioManager::PlaySomeMusic(std::string name, bool loop, float volume) {
    // Recorded before any check, so music asked for while the setting is off starts once
    // UpdateConfig finds it on. An empty name is recorded too, and leaves the current music
    // playing.
    lastMusic = name;
    lastMusicLoop_ = loop;
    lastMusicVolume_ = volume;
    if (name.empty() || !musicEnable_) return;
    clip = CachedClip(name);
    if (!clip || !musicSource) return;
    musicSource->Stop();
    musicSource->clip = clip;
    musicSource->loop = loop;
    musicSource->SetVolume(volume);
    musicSource->Play();
}

void AudioManager::StopPlayMusic() {
    if (musicSource && musicSource->isPlaying()) musicSource->Stop();
}

void AudioManager::UpdateConfig() {
    musicEnable_ = StoredFlag(MUSICPREFS_ENABLE) == 1;
    soundEnable_ = StoredFlag(SOUNDPREFS_ENABLE) == 1;
    // The name is passed by value, so PlaySomeMusic can assign it back to lastMusic. A track that
    // is already playing is stopped and played again.
    if (musicEnable_) PlaySomeMusic(lastMusic, lastMusicLoop_, lastMusicVolume_);
    else StopPlayMusic();
    // Only the loop ring is stopped; sources in the other ring play on.
    if (!soundEnable_)
        for (auto& r : soundLoopSources)
            if (engine::AudioSource* s = r.get(); s && s->isPlaying()) s->Stop();
}

void AudioManager::EnableMusic() {
    if (engine::Settings* s = engine::Settings::CurrentOrNull()) {
        // Both settings take the opposite of the music flag, so they end up equal: music on with
        // sound off stores 0 for both.
        const int value = musicEnable_ ? 0 : 1;
        s->SetInt(MUSICPREFS_ENABLE, value);
        s->SetInt(SOUNDPREFS_ENABLE, value);
    }
    // The flags in memory are not changed here; they follow when this broadcast reaches
    // UpdateConfig.
    Messenger<>::Broadcast(GameEvents::ConfigUpdate, MessengerMode::DONT_REQUIRE_LISTENER);
}

// The name is taken by value because the coroutine goes on after the caller's string may be gone.
engine::Routine AudioManager::PlayMusic(std::string name, bool loop, float volume) {
    if (name.empty()) co_return;
    clip = GetSound(name);
    if (!clip || !musicSource) co_return;
    musicSource->Stop();
    musicSource->clip = clip;
    musicSource->loop = loop;
    musicSource->SetVolume(volume);
    co_await engine::Seconds{1.0};
    // The source may have been destroyed during the one-second wait, so it is tested again.
    if (musicSource) musicSource->Play();
}

// This object outlives its scenes, so without this a loop begun in one scene would go on in the
// next.
void AudioManager::OnSceneLoaded(std::string, engine::LoadSceneMode) { StopAllSound(); }

} // namespace game
