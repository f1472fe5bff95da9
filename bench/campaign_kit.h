#pragma once
// What the campaign benchmarks share: a scratch data folder and an autoplay
// session over it, started at the game's loader and waiting at the menu; and,
// with the battle-frame benchmark, the bare crowd each frame is paired with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "BareDetour.h"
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

// The bare reference of a battle frame: a DetourCrowd on a second mesh from the scene's sources.
struct BareReference {
    explicit BareReference(engine::NavMeshSystem& nav) : mesh(BuildBareMesh(nav, flags)), crowd(*mesh) {}
    AreaFlags flags; // outlives the mesh
    std::unique_ptr<engine::NavMeshData> mesh;
    BareCrowd crowd;
};

// Each measured frame and the bare crowd's update paired with it, in wall time and in this
// thread's CPU time: on a shared machine the wall time also holds what other programs ran.
struct FrameSamples {
    std::vector<double> frames, crowd, frameCpu, crowdCpu;

    // One iteration: the bare crowd's update, then the game's frame; the frame's wall time is the iteration's.
    template <class StepGame> void Measure(benchmark::State& state, BareCrowd& bare, float dt, StepGame&& step) {
        using Clock = std::chrono::steady_clock;
        const double c0 = ThreadSeconds();
        const auto t0 = Clock::now();
        bare.Update(dt);
        const auto t1 = Clock::now();
        const double c1 = ThreadSeconds();
        step();
        const auto t2 = Clock::now();
        const double c2 = ThreadSeconds();
        crowd.push_back(Seconds(t1 - t0));
        frames.push_back(Seconds(t2 - t1));
        crowdCpu.push_back(c1 - c0);
        frameCpu.push_back(c2 - c1);
        state.SetIterationTime(frames.back());
    }
};

} // namespace bench
