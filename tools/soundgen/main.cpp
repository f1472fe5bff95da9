// soundgen: synthesises the game's sound effects and music loops as WAV files
// (22050 Hz, mono, 16-bit PCM). Everything is made from oscillators and noise
// here; no recorded media. Usage: soundgen [OUTPUT_DIR]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Times are given in seconds and turned into sample indexes by multiplying by this rate. WriteWav
// puts the same number in the header, so pitch and length depend on both using it.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A fixed noise sequence, so every build writes the same files.
struct Noise {
    uint32_t state;
    // Zero is a fixed point of the shifts and xors in Next: the state would stay 0 and the noise
    // would be a constant -1. Seed 0 is therefore replaced by 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 2^32 - 1, so dividing by 2^31 and subtracting 1 gives values
        // strictly between -1 and 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// The length is cut to whole samples: 0.25 s is 5512.5 and becomes 5512. AddTone and AddNoise stop
// at this length, so it must be chosen to hold the last layer.
Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// The phase of these waves is counted in cycles, not radians, so they share a period of 1 and
// AddTone can take one for another.
double Sine(double phase) { return std::sin(2.0 * kPi * phase); }
double Triangle(double phase) {
    // Taking the floor leaves the fraction of the cycle, in 0 to 1. Phase 0 gives -1, 0.25 gives
    // 0, 0.5 gives 1 and 0.75 gives 0 again, so this wave starts at its lowest point, unlike Sine.
    double f = phase - std::floor(phase);
    return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}
double Square(double phase) { return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; }

// Adds a tone whose frequency moves from f0 to f1, shaped by an attack and an exponential decay.
void AddTone(Samples& s, double start, double seconds, double f0, double f1, double gain, double decay,
             const std::function<double(double)>& wave = Sine, double attack = 0.003) {
    // A start beyond the buffer adds nothing and a tone that is too long is cut off by the loop's
    // second condition. The start must not be negative, as it is cast to an unsigned index.
    size_t first = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(seconds * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < n && first + i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 + (f1 - f0) * (t / seconds);
        // The phase is summed sample by sample because the frequency moves. Computing it as f * t
        // would make the sweep go twice as far: a tone from 1400 to 1100 Hz would end near 800 Hz.
        phase += f / kRate;
        // The decay is per second and already runs during the attack, so the peak stays a little
        // under the gain. With decay 60, a tone of 0.06 s ends at exp(-3.6), about 3 percent.
        double env = std::min(1.0, t / attack) * std::exp(-decay * t);
        s[first + i] += gain * env * wave(phase);
    }
}

// Adds noise through a one-pole low-pass (smaller `smooth` is darker), with a decay.
void AddNoise(Samples& s, double start, double seconds, double gain, double decay, double smooth, uint32_t seed) {
    Noise noise(seed);
    size_t first = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(seconds * kRate);
    double y = 0.0;
    for (size_t i = 0; i < n && first + i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The output moves a fraction `smooth` of the way to each new noise value; 1 would pass
        // the noise unchanged. The decay is applied after the filter, so the filter does not smear
        // it.
        y += smooth * (noise.Next() - y);
        s[first + i] += gain * std::exp(-decay * t) * y;
    }
}

// Short fades at both ends so one-shot effects do not click.
void FadeEnds(Samples& s, double seconds = 0.004) {
    // Half the length is the upper limit, so the two ramps never overlap on a short sound. An
    // empty buffer gives n = 0 and the loop, with its division by n, does not run.
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // WAV numbers are little-endian; shifting the bytes out low first gives the same file whatever
    // the host's byte order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header, plus the samples. One second of sound gives 36 + 44100 =
    // 44136.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(kRate);
    u32(kRate * 2); // bytes per second
    u16(2);         // block align
    u16(16);        // bits per sample
    out.write("data", 4);
    u32(dataBytes);
    // Layers are summed without a limit, so the mix can pass 1 and must be clamped before the cast
    // to 16 bits. Scaling by 32767 maps 1 to 32767 and -1 to -32767; the second cast keeps the bit
    // pattern for u16.
    for (double v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32767.0)));
    return static_cast<bool>(out);
}

// --- effects ---------------------------------------------------------------

Samples Button() {
    Samples s = Silence(0.06);
    AddTone(s, 0, 0.06, 1400, 1100, 0.5, 60);
    FadeEnds(s);
    return s;
}

Samples BuyUpgrade() {
    Samples s = Silence(0.42);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    // The notes start 0.08 s apart and last 0.18 s, so neighbours overlap. The last one starts at
    // 0.24 s and ends at 0.42 s, the length of the buffer.
    for (int i = 0; i < 4; ++i) AddTone(s, i * 0.08, 0.18, notes[i], notes[i], 0.3, 14, Triangle);
    FadeEnds(s);
    return s;
}

Samples BubbleRedTap() {
    Samples s = Silence(0.18);
    AddTone(s, 0, 0.18, 220, 140, 0.25, 12, Square);
    FadeEnds(s);
    return s;
}

Samples Shot() {
    Samples s = Silence(0.25);
    AddNoise(s, 0, 0.25, 0.8, 22, 0.5, 11);
    AddTone(s, 0, 0.12, 180, 60, 0.5, 30);
    FadeEnds(s);
    return s;
}

// Dividing the decays by the length makes a short and a long zap fade alike: the noise ends at
// exp(-6) and the tone at exp(-5) of its gain for any `seconds`.
Samples Zap(double seconds, uint32_t seed) {
    Samples s = Silence(seconds);
    AddNoise(s, 0, seconds, 0.5, 6 / seconds, 0.9, seed);
    AddTone(s, 0, seconds, 1800, 300, 0.35, 5 / seconds, Square);
    FadeEnds(s);
    return s;
}

// The low `smooth` keeps the noise dull. The tone falls to 40 percent of its pitch, from 90 to 36
// Hz for example, and stops at 60 percent of the length while the noise goes on.
Samples Boom(double seconds, double pitch, uint32_t seed) {
    Samples s = Silence(seconds);
    AddNoise(s, 0, seconds, 0.9, 5 / seconds, 0.08, seed);
    AddTone(s, 0, seconds * 0.6, pitch, pitch * 0.4, 0.6, 7 / seconds);
    FadeEnds(s);
    return s;
}

Samples GaussGun() {
    Samples s = Silence(0.35);
    AddTone(s, 0, 0.35, 300, 1600, 0.35, 6, Triangle, 0.02);
    // The burst starts at 0.25 s, while the rising tone still sounds, and ends with it at 0.35 s.
    AddNoise(s, 0.25, 0.1, 0.4, 30, 0.6, 23);
    FadeEnds(s);
    return s;
}

// Loops end where they start: whole cycles of every tone, noise faded across the seam.
Samples LightningLoop() {
    // One second exactly, so tones at whole numbers of Hz, here 7, 60 and 120, finish a whole
    // cycle at the seam. FadeEnds is left out because it would make a dip at each repeat.
    Samples s = Silence(1.0);
    Noise noise(31);
    double y = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        y += 0.7 * (noise.Next() - y);
        double crackle = y * (0.5 + 0.5 * Sine(t * 7.0));
        s[i] = 0.25 * crackle + 0.2 * Sine(t * 120.0) + 0.1 * Square(t * 60.0);
    }
    return s;
}

Samples RocketLoop() {
    Samples s = Silence(1.0);
    Noise noise(41);
    double y = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        y += 0.05 * (noise.Next() - y);
        // The strong low-pass leaves only about a sixth of the noise's level, which the factor 2.5
        // makes up for. The level swings between 0.6 and 1 eight times a second.
        s[i] = 2.5 * y * (0.8 + 0.2 * Sine(t * 8.0)) + 0.15 * Triangle(t * 90.0);
    }
    return s;
}

// --- music -----------------------------------------------------------------

// Chords (root frequencies of a minor or major triad) at `bpm`, four beats each, with a
// bass on every beat and an arpeggio in eighths: a seamless loop of whole bars.
Samples Music(double bpm, const std::vector<double>& roots, bool minor, double gain) {
    // At 128 bpm a beat is 0.46875 s and a bar 1.875 s, so eight roots make a loop of 15 s.
    const double beat = 60.0 / bpm;
    const double bar = beat * 4.0;
    Samples s = Silence(bar * static_cast<double>(roots.size()));
    const double third = minor ? std::pow(2.0, 3.0 / 12.0) : std::pow(2.0, 4.0 / 12.0);
    const double fifth = std::pow(2.0, 7.0 / 12.0);
    for (size_t b = 0; b < roots.size(); ++b) {
        const double root = roots[b];
        const double start = bar * static_cast<double>(b);
        for (int k = 0; k < 4; ++k) AddTone(s, start + k * beat, beat * 0.95, root / 2, root / 2, 0.35 * gain, 3, Triangle, 0.01);
        // The pattern climbs to the octave and comes back, and is played an octave above the root:
        // a minor triad on 220 Hz starts 440, 523, 659, 880.
        const double arp[] = {root, root * third, root * fifth, root * 2.0, root * fifth, root * third, root, root * fifth};
        for (int k = 0; k < 8; ++k)
            AddTone(s, start + k * beat / 2, beat / 2 * 0.9, arp[k] * 2, arp[k] * 2, 0.12 * gain, 6, Sine, 0.005);
        // A slow attack makes this a held chord root under the arpeggio. It ends before the bar
        // does, as the bass and arpeggio notes do, so the last bar loses no tail where the loop
        // restarts.
        AddTone(s, start, bar * 0.98, root, root, 0.08 * gain, 0.6, Sine, 0.2);
    }
    return s;
}

struct Sound {
    const char* name;
    std::function<Samples()> make;
};

} // namespace

const char* const kUsage =
    "usage: soundgen [OUTPUT_DIR]\n"
    "  writes the game's sound effects and music as WAV files into OUTPUT_DIR (default content/sounds)\n";

// Returns 0 on success or after printing help, 1 when the folder or a sound cannot be written and
// 2 for wrong arguments.
int main(int argc, char** argv) {
    std::filesystem::path dir = "content/sounds";
    // Help is looked for among all arguments first, so it wins over the checks below even when
    // there are too many arguments.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
    }
    if (argc > 2) {
        std::fprintf(stderr, "soundgen: unexpected argument '%s'\n%s", argv[2], kUsage);
        return 2;
    }
    if (argc == 2) {
        const std::string a = argv[1];
        if (a.empty() || a[0] == '-') {
            std::fprintf(stderr, "soundgen: unknown flag '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
        dir = a;
    }
    std::error_code ec;
    // An existing folder is no error here, and failures come back in `ec` instead of as an
    // exception.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // A = 220 Hz; roots in Hz.
    const double A = 220.0, C = 261.63, D = 293.66, E = 329.63, F = 349.23, G = 392.0;
    const std::vector<Sound> sounds = {
        {"button", Button},
        {"buy_upgrade", BuyUpgrade},
        {"bubble_red_tap", BubbleRedTap},
        {"plane_red_explo", Shot},
        {"lightning_loop", LightningLoop},
        {"LightningImpact1", [] { return Zap(0.4, 51); }},
        {"mystic_explosion_lightning", [] { return Zap(0.8, 52); }},
        {"RockImpact2", [] { return Boom(0.3, 120, 53); }},
        {"gaus_gun", GaussGun},
        {"mystic_shoot_nuke", [] { return Boom(0.3, 200, 54); }},
        {"mystic_explosion_nuke3", [] { return Boom(1.0, 90, 55); }},
        {"rocket_loop2", RocketLoop},
        {"rocket_impact3", [] { return Boom(0.6, 110, 56); }},
        {"ph2-biomorphs", [=] { return Music(128, {A, F, C, G, A, F, D, E}, true, 0.8); }},
        {"ph2-USSR", [=] { return Music(112, {C, G, A, F}, false, 0.8); }},
        {"ph1_energy1", [=] { return Music(72, {A, D, E, A}, true, 0.8); }},
        {"ph1_USSR1", [=] { return Music(96, {C, A, F, G, C, A, D, G}, false, 0.7); }},
    };
    // Each sound is made just before it is written. The first failure ends the run and leaves the
    // files written so far in place.
    for (const Sound& sound : sounds) {
        const std::filesystem::path path = dir / (std::string(sound.name) + ".wav");
        if (!WriteWav(path, sound.make())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    std::printf("soundgen: %zu sounds in %s\n", sounds.size(), dir.string().c_str());
    return 0;
}
