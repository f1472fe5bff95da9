#pragma once
// What the campaign benchmarks share: a scratch data folder and an autoplay
// session over it, started at the game's loader and waiting at the menu.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/util/Log.h"
#include "tools/tdautoplay/AutoplaySession.h"

namespace bench {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tdgame-bench-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = buf.data();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::unique_ptr<autoplay::AutoplaySession> OpenSession(const ScratchFolder& dir, std::string& error) {
    engine::Log::SetQuiet(true);
    autoplay::AutoplayOptions o;
    o.dataDir = dir.path().string();
    o.contentDir = TD_CONTENT_DIR;
    o.seed = 5;
    return autoplay::AutoplaySession::Open(o, stdout, error);
}

} // namespace bench
