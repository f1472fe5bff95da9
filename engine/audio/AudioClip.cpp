/*
 * Finds sound files by name and reads only their headers, which give a clip its format and length.
 * Load checks the name, looks in a cache keyed by full path, and parses the file on a miss. Create
 * builds a clip from numbers alone and leaves the cache untouched.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <fstream>
#include <map>

#include "engine/util/Log.h"

namespace engine {

namespace {

#ifdef TD_CONTENT_DIR
std::string g_directory = std::string(TD_CONTENT_DIR) + "/sounds";
#else
std::string g_directory = "content/sounds";
#endif

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Sound names come from content and bus events: only plain file names may reach the file system.
bool IsPlainName(const std::string& name) {
    // Slashes and backslashes are missing from the allowed set below, so a name cannot lead into
    // another folder.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.' || c == ' ';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}

// The top byte is cast before its shift because a value of 128 or more would overflow a signed
// int. Bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads the format and data size of a PCM WAV file; false with a reason on anything else.
bool ReadWavHeader(const std::string& path, AudioClip& clip, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = "cannot open"; return false; }
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return false;
    }
    int blockAlign = 0;
    bool haveFormat = false;
    unsigned char head[8];
    // Walks the chunks, each an id of four bytes and a size of four; unknown ones are skipped
    // until "data" is found or the file ends.
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        std::string id(reinterpret_cast<char*>(head), 4);
        uint32_t size = Le32(head + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) { error = "short format chunk"; return false; }
            if (Le16(fmt) != 1) { error = "not PCM"; return false; }
            clip.channels = Le16(fmt + 2);
            clip.frequency = static_cast<int>(Le32(fmt + 4));
            blockAlign = Le16(fmt + 12);
            // A zero blockAlign must stop here, since the data chunk's size is divided by it.
            if (clip.channels <= 0 || clip.frequency <= 0 || blockAlign <= 0) { error = "bad format"; return false; }
            haveFormat = true;
            // Sixteen bytes are already read, and RIFF pads chunks to an even length: size 18
            // skips 2 more, and size 17 skips 1 plus a pad byte.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            if (!haveFormat) { error = "data before format"; return false; }
            // blockAlign covers one sample of every channel: 176400 bytes at 4 bytes each make
            // 44100 samples per channel.
            clip.samples = static_cast<long>(size / static_cast<uint32_t>(blockAlign));
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    error = "no data chunk";
    return false;
}

} // namespace

// Clips loaded earlier stay cached under their old path, so the same name in a new folder is read
// afresh.
void AudioClip::SetDirectory(const std::string& directory) { g_directory = directory; }

std::string AudioClip::directory() { return g_directory; }

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    if (!IsPlainName(name)) {
        Log::Error("AudioClip: '", name, "' is not a sound name");
        return nullptr;
    }
    const std::string path = g_directory + "/" + name + ".wav";
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    std::string error;
    // A failed read is not cached, so the next Load of this name tries the file again.
    if (!ReadWavHeader(path, *clip, error)) {
        Log::Error("AudioClip '", name, "': ", path, ": ", error);
        return nullptr;
    }
    clip->path_ = path;
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, float seconds, int frequency, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = frequency > 0 ? frequency : 22050;
    clip->channels = channels > 0 ? channels : 1;
    // Adding 0.5 rounds to the nearest sample: 0.25 s at 22050 is 5512.5, stored as 5513.
    clip->samples = static_cast<long>(seconds * static_cast<float>(clip->frequency) + 0.5f);
    return clip;
}

} // namespace engine
