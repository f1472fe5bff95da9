/*
 * Ties sound names to clip fields filled from content and keeps the playing state: two rings of
 * sources with their positions, one music source, and copies of the on/off settings. The sound
 * handlers check those settings and hand over to PlaySound or PlayLoopSound, which do not check
 * them again. Other code reaches the live instance through Link().
 */
#pragma once
// The one component that plays sound, driven by bus events: "Play_sound" for
// effects (spread over a ring of sources), "PlayLoopSound" to start and stop
// looping effects, "Play_music" and "config_update". Lives in the menu scene
// and survives every scene load; a second instance removes itself.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneManager.h"

namespace game {

class AudioManager : public engine::Component {
public:
    // The sound names the game requests; GetSound knows exactly these.
    static constexpr const char* ButtonClick = "button";
    static constexpr const char* BuySound = "buy_upgrade";
    static constexpr const char* ButtonUnAvaleble = "bubble_red_tap";
    static constexpr const char* SimpleShoot = "plane_red_explo";
    static constexpr const char* LightningLoop = "lightning_loop";
    static constexpr const char* WinMusic = "ph2-USSR";
    static constexpr const char* LoseMusic = "ph1_energy1";
    static constexpr const char* LighningShoot = "LightningImpact1";
    static constexpr const char* LighningShootAOE = "mystic_explosion_lightning";
    static constexpr const char* StarActivate = "RockImpact2";
    static constexpr const char* GAUS_GUN_SHOOT = "gaus_gun";
    static constexpr const char* MortarShot = "mystic_shoot_nuke";
    static constexpr const char* MortarExplosion = "mystic_explosion_nuke3";
    static constexpr const char* RocketLoop = "rocket_loop2";
    static constexpr const char* RocketExplosion = "rocket_impact3";
    static constexpr const char* MUSIC_INBUTTLE = "ph2-biomorphs";
    static constexpr const char* MainMenu = "ph1_USSR1";

    // Stored settings: 1 on, anything else off, on when absent.
    static constexpr const char* MUSICPREFS_ENABLE = "MUSIC";
    static constexpr const char* SOUNDPREFS_ENABLE = "SOUND";

    // Null before the first Awake and after the live instance is destroyed, so callers must test
    // it.
    static AudioManager* Link() { return link_.get(); }

    // The value UpdateConfig read last; a change in the store shows only after the next config
    // event.
    bool MusicEnable() const { return musicEnable_; }
    bool SoundEnable() const { return soundEnable_; }

    // Clip fields, set in the scene.
    std::shared_ptr<engine::AudioClip> ButtonClickClip, BuySoundClip, ButtonUnAvalebleClip, SimpleShootClip,
        LightningLoopClip, WinMusicClip, LoseMusicClip, LighningShootClip, LighningShootAOEClip, StarActivateClip,
        GAUS_GUN_SHOOTClip, MortarShotClip, MortarExplosionClip, RocketLoopClip, RocketExplosionClip,
        MUSIC_INBUTTLEClip, MainMenuClip;

    // Its length is the number of effects that can overlap. While it is empty, PlaySound only logs
    // a warning; single entries may be empty and are filled when their turn comes.
    std::vector<engine::Ref<engine::AudioSource>> soundSources;
    std::vector<engine::Ref<engine::AudioSource>> soundLoopSources;
    // Created in Awake on this component's own object.
    engine::Ref<engine::AudioSource> musicSource;
    // Empty means there is nothing to resume when music is switched on.
    std::string lastMusic;

    // Bus handlers.
    void PlaySomeMusic(std::string name, bool loop, float volume);
    void PlaySomeSound(std::string name, float volume);
    void PlayLoopSomeSound(std::string name, float volume, bool start);
    void PlaySoundAtTime(std::string name, float volume, float time);
    void UpdateConfig();

    // Reads the clip fields directly and bypasses the cache.
    std::shared_ptr<engine::AudioClip> GetSound(const std::string& name) const;
    void PlaySound(const std::string& name, float volume, float time);
    void PlayLoopSound(const std::string& name, float volume, float time);
    void StopLoopSaound(const std::string& name);
    void StopPlaySaound(const std::string& name);
    void StopAllSound();
    void StopPlayMusic();
    void EnableMusic();
    // Sets the clip up at once but starts it a second later, so it has to be run as a routine to
    // get past the wait.
    engine::Routine PlayMusic(std::string name, bool loop, float volume);
    void OnSceneLoaded(std::string scene, engine::LoadSceneMode mode);

    void Awake() override;
    void OnDestroy() override;

    // Hands the visitor each content field with its name. Members left out, such as musicSource
    // and lastMusic, are run-time state and do not come from the scene.
    template <class V> void Fields(V& v) {
        v("ButtonClickClip", ButtonClickClip);
        v("BuySoundClip", BuySoundClip);
        v("ButtonUnAvalebleClip", ButtonUnAvalebleClip);
        v("SimpleShootClip", SimpleShootClip);
        v("LightningLoopClip", LightningLoopClip);
        v("WinMusicClip", WinMusicClip);
        v("LoseMusicClip", LoseMusicClip);
        v("LighningShootClip", LighningShootClip);
        v("LighningShootAOEClip", LighningShootAOEClip);
        v("StarActivateClip", StarActivateClip);
        v("GAUS_GUN_SHOOTClip", GAUS_GUN_SHOOTClip);
        v("MortarShotClip", MortarShotClip);
        v("MortarExplosionClip", MortarExplosionClip);
        v("RocketLoopClip", RocketLoopClip);
        v("RocketExplosionClip", RocketExplosionClip);
        v("MUSIC_INBUTTLEClip", MUSIC_INBUTTLEClip);
        v("MainMenuClip", MainMenuClip);
        v("soundSources", soundSources);
        v("soundLoopSources", soundLoopSources);
    }

private:
    std::shared_ptr<engine::AudioClip> CachedClip(const std::string& name);
    // The returned pointer is for immediate use; the ring's Ref is what keeps track of the source.
    engine::AudioSource* SourceAt(std::vector<engine::Ref<engine::AudioSource>>& ring, int index);
    // With looping false, sources that play once match as well.
    void StopFirstPlaying(std::vector<engine::Ref<engine::AudioSource>>& ring, const std::string& name, bool looping);

    // Set by the first Awake and reset only by the OnDestroy of that same instance.
    static engine::Ref<AudioManager> link_;
    bool musicEnable_ = true;
    bool soundEnable_ = true;
    // True exactly while the bus and scene listeners are registered, which is how OnDestroy tells
    // the live instance from a rejected one.
    bool subscribed_ = false;
    // Index of the source used last; -1 makes the first step land on 0. The loop index below works
    // the same way.
    int _activSound = -1;
    int _activSoundLoop = -1;
    // Loop flag and volume of the last requested music, so switching music back on restores them.
    bool lastMusicLoop_ = true;
    float lastMusicVolume_ = 0.2f;
    // Clips by requested name; a null entry marks a name that gave no clip.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> audioClip;
    // The music clip looked up last, null if that lookup failed.
    std::shared_ptr<engine::AudioClip> clip;
};

} // namespace game
