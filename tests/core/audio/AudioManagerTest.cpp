/*
 * Drives the audio manager the way the game does, by broadcasting sound, loop, music and settings
 * messages, and then looks at its sources. Effects take turns on a ring of sources, loops have a
 * list of their own and music has a single source. A settings change takes effect when
 * ConfigUpdate is broadcast, so storing a value alone leaves running sounds as they are.
 */
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/SceneManager.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::AudioSource;

namespace {

class Audio : public testing_support::EngineFixture {
protected:
    // The clips and the list sizes are set inside the batch, before the manager starts working.
    // resize only makes empty slots; the tests check that they hold a source before using it.
    AudioManager* MakeManager(size_t ringSize = 3) {
        engine::World& w = engine.world();
        w.BeginBatch();
        auto* go = Make("Audio");
        auto* m = go->AddComponent<AudioManager>();
        m->ButtonClickClip = engine::AudioClip::Create(AudioManager::ButtonClick, 2.0f);
        m->BuySoundClip = engine::AudioClip::Create(AudioManager::BuySound, 2.0f);
        m->LightningLoopClip = engine::AudioClip::Create(AudioManager::LightningLoop, 1.0f);
        m->MUSIC_INBUTTLEClip = engine::AudioClip::Create(AudioManager::MUSIC_INBUTTLE, 30.0f);
        m->soundSources.resize(ringSize);
        m->soundLoopSources.resize(2);
        w.EndBatch();
        return m;
    }
    // Listeners are optional here and in the helpers below, so a test may broadcast without a
    // manager in the scene.
    static void Sound(const char* name) {
        Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, name, 0.2f, MessengerMode::DONT_REQUIRE_LISTENER);
    }
    static void Loop(const char* name, bool start) {
        Messenger<std::string, float, bool>::Broadcast(GameEvents::PlayLoopSound, name, 0.3f, start,
                                                        MessengerMode::DONT_REQUIRE_LISTENER);
    }
    static void Music(const char* name, float volume) {
        Messenger<std::string, bool, float>::Broadcast(GameEvents::PlayMusic, name, true, volume,
                                                        MessengerMode::DONT_REQUIRE_LISTENER);
    }
    // Stores both switches first and then broadcasts once, so the manager sees them together. It
    // also works before a manager exists, which then starts with the stored values.
    void SetSound(int music, int sound) {
        settings->SetInt(AudioManager::MUSICPREFS_ENABLE, music);
        settings->SetInt(AudioManager::SOUNDPREFS_ENABLE, sound);
        Messenger<>::Broadcast(GameEvents::ConfigUpdate, MessengerMode::DONT_REQUIRE_LISTENER);
    }
    void TearDown() override {
        // A manager left behind would make the next test's manager remove itself as a second one.
        for (auto* m : engine::FindObjectsOfType<AudioManager>(true)) engine::DestroyImmediate(m->gameObject());
    }
};

TEST_F(Audio, EffectsSpreadOverTheRingAndTheFourthCutsOffTheOldest) {
    AudioManager* m = MakeManager(3);
    // With three sources the sounds land in slots 0, 1 and 2, and the fourth wraps round to slot 0
    // and replaces the clip there.
    Sound("button");
    Sound("buy_upgrade");
    Sound("button");
    AudioSource* first = m->soundSources[0].get();
    ASSERT_TRUE(first && first->isPlaying());
    EXPECT_EQ(first->clip->name, "button");
    Sound("buy_upgrade"); // fourth: the first source again
    EXPECT_EQ(m->soundSources[0]->clip->name, "buy_upgrade");
    EXPECT_TRUE(m->soundSources[0]->isPlaying());
    // A name outside the table advances the ring and plays nothing.
    Sound("no_such_sound");
    // Slot 1 still holds the clip from the second sound: its turn was used up without touching it,
    // so the next button goes to slot 2.
    EXPECT_EQ(m->soundSources[1]->clip->name, "buy_upgrade");
    Sound("button");
    EXPECT_EQ(m->soundSources[2]->clip->name, "button") << "the unknown name took slot 1's turn";
    EXPECT_EQ(m->GetSound("no_such_sound"), nullptr);
}

TEST_F(Audio, MusicRequestedWhileOffStartsWithItsOwnLoopAndVolume) {
    SetSound(0, 0);
    AudioManager* m = MakeManager();
    // Music is off, so nothing plays, but the name, loop flag and volume are remembered and used
    // when it is switched on.
    Music("ph2-biomorphs", 0.1f);
    EXPECT_FALSE(m->musicSource->isPlaying());
    EXPECT_EQ(m->lastMusic, "ph2-biomorphs");
    SetSound(1, 1);
    ASSERT_TRUE(m->musicSource->isPlaying());
    EXPECT_TRUE(m->musicSource->loop);
    EXPECT_FLOAT_EQ(m->musicSource->volume(), 0.1f) << "a toggle must not change the music volume";
    SetSound(0, 0);
    EXPECT_FALSE(m->musicSource->isPlaying());
}

TEST_F(Audio, LoopsStopWhenSoundGoesOffAndStopRequestsAreAlwaysHonoured) {
    AudioManager* m = MakeManager();
    Loop("lightning_loop", true);
    AudioSource* loop = m->soundLoopSources[0].get();
    ASSERT_TRUE(loop && loop->isPlaying());
    // Music stays on, so what stops the loop is the sound switch alone.
    SetSound(1, 0);
    EXPECT_FALSE(loop->isPlaying());
    SetSound(1, 1);
    Loop("lightning_loop", true);
    // The restarted loop is expected in slot 1, since slot 0 was used by the one that was stopped.
    AudioSource* second = m->soundLoopSources[1].get();
    ASSERT_TRUE(second && second->isPlaying());
    Loop("button", false); // not playing: nothing changes
    EXPECT_TRUE(second->isPlaying());
    settings->SetInt(AudioManager::SOUNDPREFS_ENABLE, 0); // stored but not yet applied
    // A stop must work even with sound stored as off, or the loop would go on playing.
    Loop("lightning_loop", false);
    EXPECT_FALSE(second->isPlaying());
}

TEST_F(Audio, ASecondManagerRemovesItselfAndSceneLoadsStopEffectsOnly) {
    AudioManager* m = MakeManager();
    Music("ph2-biomorphs", 0.1f);
    Sound("button");
    AudioManager* second = MakeManager();
    EXPECT_EQ(AudioManager::Link(), m);
    EXPECT_TRUE(second->IsPendingDestroy());
    // The second manager is only marked for destruction so far; a frame passes before the scene
    // load is announced.
    Step(1);
    // The loaded-scene notification stops the effects; the music plays on.
    engine.System<engine::SceneManager>().sceneLoaded.Raise("Next", engine::LoadSceneMode::Single);
    EXPECT_FALSE(m->soundSources[0]->isPlaying());
    EXPECT_TRUE(m->musicSource->isPlaying());
}

} // namespace
