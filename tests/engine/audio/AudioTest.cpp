/*
 * Checks how AudioSource, AudioClip and AudioSystem work together, mostly over a backend that
 * makes no sound and only keeps time. A source plays its clip through the backend, and stepping
 * the engine moves playback on, so a clip's end can be tested by counting steps. Loading is tested
 * with the game's sound files and with small WAV files written on the spot. The last test drives
 * the SDL mixer and is skipped where it cannot be opened.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A power of two, so sums of steps are exact in floating point: four steps make precisely 0.5 s.
constexpr float kDt = 0.125f;

class AudioTest : public testing_support::EngineFixture {
protected:
    // The cast is unchecked and holds only while the fixture runs AudioSystem on a
    // NullAudioBackend.
    NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(engine.System<AudioSystem>().backend()); }
};

TEST_F(AudioTest, NonLoopingClipEndsAfterItsLengthLoopingOneGoesOn) {
    GameObject* go = Make("AudioManager");
    auto* shot = go->AddComponent<AudioSource>();
    shot->clip = AudioClip::Create("plane_red_explo", 0.5f);
    auto* beam = go->AddComponent<AudioSource>();
    beam->clip = AudioClip::Create("lightning_loop", 0.25f);
    beam->loop = true;
    EXPECT_FALSE(shot->isPlaying());

    shot->Play();
    beam->Play();
    EXPECT_TRUE(shot->isPlaying());
    // Three steps make 0.375 s, short of the 0.5 s clip but past the 0.25 s one, which has looped
    // by then.
    Step(3, kDt);
    EXPECT_TRUE(shot->isPlaying());
    Step(1, kDt);
    EXPECT_FALSE(shot->isPlaying()) << "0.5 s have passed";
    EXPECT_TRUE(beam->isPlaying());
    EXPECT_EQ(backend().PlayingCount(), 1);

    beam->Stop();
    EXPECT_FALSE(beam->isPlaying());
    EXPECT_EQ(backend().PlayingCount(), 0);
}

TEST_F(AudioTest, SoundsGoOnThroughAPause) {
    auto* src = Make()->AddComponent<AudioSource>();
    src->clip = AudioClip::Create("gaus_gun", 0.2f);
    src->Play();
    Time::SetTimeScale(0.0f);
    // Two steps are 0.25 s of real time, longer than the 0.2 s clip, while scaled game time stands
    // still.
    Step(2, kDt);
    EXPECT_FALSE(src->isPlaying()) << "sound runs in real time";
}

TEST_F(AudioTest, PlayRestartsAndReplacesWhatTheSourcePlayed) {
    auto* src = Make()->AddComponent<AudioSource>();
    src->clip = AudioClip::Create("a", 0.5f);
    src->SetVolume(0.1f);
    src->Play();
    Step(3, kDt);
    src->clip = AudioClip::Create("b", 0.5f);
    // Assigning the clip is not enough; Play stops the old voice and starts the new one from the
    // beginning.
    src->Play();
    EXPECT_EQ(backend().PlayingCount(), 1) << "one sound per source";
    // Six steps have now passed since the first Play, 0.75 s in all, so a sound that had not been
    // restarted would be over.
    Step(3, kDt);
    EXPECT_TRUE(src->isPlaying()) << "restarted 0.375 s ago";
    src->SetVolume(3.0f);
    // Volume is clamped to 1 at the top.
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);

    src->clip = nullptr;
    src->Play();
    EXPECT_FALSE(src->isPlaying()) << "no clip plays nothing and stops the last one";
}

TEST_F(AudioTest, DisablingOrDeactivatingStops) {
    GameObject* go = Make();
    auto* a = go->AddComponent<AudioSource>();
    auto* b = go->AddComponent<AudioSource>();
    a->clip = b->clip = AudioClip::Create("rocket_loop2", 1.0f);
    a->loop = b->loop = true;
    a->Play();
    b->Play();
    // Disabling acts on one component, whereas deactivating the object below silences the sources
    // on it.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(b->isPlaying());
    b->Play();
    EXPECT_FALSE(b->isPlaying());
    // Exactly one warning: the refused Play is reported, while stopping by disabling or
    // deactivating is not.
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot play while disabled or inactive"), 1);

    go->SetActive(true);
    b->Play();
    Destroy(go);
    // Destroy takes effect during the next frame, so the count is checked after a step. The source
    // a is still disabled and adds nothing to it.
    Step(1, kDt);
    EXPECT_EQ(backend().PlayingCount(), 0) << "a destroyed source stops";
}

TEST_F(AudioTest, GeneratedSoundsLoadByName) {
    for (const char* name : {"button", "lightning_loop", "ph2-biomorphs"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.0f);
        // Compares pointers, so a second load must hand back the same clip object and not an equal
        // copy.
        EXPECT_EQ(AudioClip::Load(name), clip) << "loaded once and shared";
    }
    EXPECT_NEAR(AudioClip::Load("button")->length(), 0.06f, 1e-3f);
}

TEST_F(AudioTest, BadNamesAndBadFilesGiveNoClip) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tdgame-audio-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / (name + ".wav"), std::ios::binary) << bytes;
    };
    // Writes a number as four bytes, lowest first, as RIFF requires; 8000 (0x1F40) becomes 40 1F
    // 00 00.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The explicit length 4 keeps the zero bytes, at which a plain C string would end. The rates
    // agree: 8000 samples of 2 bytes make 16000 bytes per second.
    const std::string pcmFormat = std::string("fmt ") + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) +
                                  le32(16000) + std::string("\x02\x00\x10\x00", 4);
    write("text", "hello, not a sound");
    // The RIFF size counts what follows it: 4 bytes for "WAVE" and 24 for the format chunk make
    // 28. A data chunk header adds 8, hence 36 below.
    write("nodata", "RIFF" + le32(28) + "WAVE" + pcmFormat);
    std::string adpcm = pcmFormat;
    // Index 8 follows the 4-byte chunk name and the 4-byte size, so it is the low byte of the
    // format tag, where 1 means PCM.
    adpcm[8] = 2;
    write("adpcm", "RIFF" + le32(36) + "WAVE" + adpcm + "data" + le32(0));
    // 16000 data bytes at 16000 bytes per second make the length of 1 s expected at the end.
    write("good", "RIFF" + le32(36 + 16000) + "WAVE" + pcmFormat + "data" + le32(16000) + std::string(16000, '\0'));

    // The directory is shared by all clips, so it is put back afterwards or later loads would look
    // in the temporary folder.
    const std::string saved = AudioClip::directory();
    AudioClip::SetDirectory(dir.string());
    struct Case {
        const char* name;
        const char* error;
    };
    // The first four names are refused for their form, with a different error from the well-formed
    // "missing", which gets as far as opening a file.
    const Case cases[] = {
        {"../sounds/button", "is not a sound name"},
        {"a/b", "is not a sound name"},
        {"", "is not a sound name"},
        {".hidden", "is not a sound name"},
        {"missing", "cannot open"},
        {"text", "not a RIFF WAVE file"},
        {"nodata", "no data chunk"},
        {"adpcm", "not PCM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its own errors only.
        log.Clear();
        EXPECT_EQ(AudioClip::Load(c.name), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
    }
    auto good = AudioClip::Load("good");
    // Restoring the directory and deleting the folder come before the ASSERT, which would leave
    // the function and skip them on failure.
    AudioClip::SetDirectory(saved);
    std::filesystem::remove_all(dir);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->frequency, 8000);
    EXPECT_FLOAT_EQ(good->length(), 1.0f);
}

TEST(SdlMixerBackend, PlaysAGeneratedClipThroughTheMixer) {
    auto backend = SdlMixerBackend::Open();
    // A machine without an audio device skips the test and does not fail it.
    if (!backend) GTEST_SKIP() << "no audio device: " << SDL_GetError();
    auto clip = AudioClip::Load("lightning_loop");
    ASSERT_NE(clip, nullptr);
    VoiceId v = backend->Play(*clip, 0.2f, true);
    // 0 is the id for "nothing was played", as the last check here shows, so a real voice must
    // differ from it.
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->IsPlaying(v));
    backend->SetVolume(v, 0.5f);
    backend->Stop(v);
    EXPECT_FALSE(backend->IsPlaying(v));
    EXPECT_EQ(backend->Play(*AudioClip::Create("no file", 1.0f), 1.0f, false), 0u) << "made clips have no samples";
}

} // namespace
