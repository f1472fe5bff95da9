#pragma once
// A sound: its name, length and format, loaded from content/sounds/<name>.wav
// (16-bit PCM). The samples stay in the file; a backend reads them from path().
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    std::string name;
    int frequency = 0; // samples per second
    int channels = 0;
    long samples = 0;  // per channel

    float length() const { return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0.0f; }
    // The file the clip was read from; empty for a clip made with Create.
    const std::string& path() const { return path_; }

    // The clip named `name` from the sounds folder, read once and shared; none (and an
    // error logged) when the name is not a plain file name or the file is missing or bad.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // A clip with no file, for tests and generated sounds: `seconds` long.
    static std::shared_ptr<AudioClip> Create(const std::string& name, float seconds, int frequency = 22050,
                                             int channels = 1);
    // Where Load looks (content/sounds of the source tree unless set).
    static void SetDirectory(const std::string& directory);
    static std::string directory();

    template <class V> void Fields(V& v) { v("name", name); }

private:
    std::string path_;
};

} // namespace engine
