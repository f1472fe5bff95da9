// tdautoplay: plays the game headless with a simple strategy of its own, through
// the menus and the battle screen's taps, and prints each battle's result.
//   tdautoplay --mission 3 --mode hard --data-dir DIR
//   tdautoplay --campaign --data-dir DIR          (the pack in order, progress stored)
//   tdautoplay --mission 1 --repeat 1000 --memory-every 100   (a soak)
// Exit status: 0 when every battle finished, 1 when one did not (or the game
// could not be played), 2 for bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "tools/tdautoplay/AutoplayOptions.h"
#include "tools/tdautoplay/AutoplaySession.h"

namespace {

using autoplay::MissionRun;

void Print(int index, const MissionRun& run) {
    const autoplay::BattleResult& b = run.battle;
    const char* outcome = !b.finished ? "unfinished" : b.stars > 0 || run.mode == game::MissionType::INFINITY_MODE ? "won" : "lost";
    if (run.mode == game::MissionType::INFINITY_MODE) outcome = b.finished ? "ended" : "unfinished";
    std::printf("battle %d: %s %s %s stars=%d souls=%d/%d gold=%d crystals=%d waves=%d/%d game=%.1fs frames=%lld "
                "builds=%d levelups=%d sales=%d skills=%d\n",
                index, b.scene.c_str(), autoplay::ModeName(run.mode), outcome, b.stars, b.souls, b.maxSouls, b.gold,
                b.crystals, b.wavesSent, b.waveCount, b.gameSeconds, static_cast<long long>(b.frames), b.builds,
                b.levelUps, b.sales, b.skills);
    for (const std::string& p : b.problems) std::printf("  tap problem: %s\n", p.c_str());
    std::fflush(stdout);
}

void PrintMemory(int battles) {
    std::printf("memory after %d battles: resident %.1f MB, peak %.1f MB\n", battles,
                static_cast<double>(autoplay::ResidentBytes()) / 1048576.0,
                static_cast<double>(autoplay::PeakResidentBytes()) / 1048576.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const autoplay::AutoplayParse parsed = autoplay::ParseAutoplayOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tdautoplay: %s\n%s", parsed.error.c_str(), autoplay::AutoplayUsage().c_str());
        return 2;
    }
    const autoplay::AutoplayOptions& opt = *parsed.options;
    if (opt.help) {
        std::printf("%s", autoplay::AutoplayUsage().c_str());
        return 0;
    }
    // The game's own log lines only with --verbose: the results are what this tool prints.
    engine::Log::SetQuiet(!opt.verbose);
    engine::Log::SetEchoInfo(opt.verbose);

    std::string error;
    std::unique_ptr<autoplay::AutoplaySession> session = autoplay::AutoplaySession::Open(opt, stdout, error);
    if (!session) {
        std::fprintf(stderr, "tdautoplay: %s\n", error.c_str());
        return 1;
    }
    if (!opt.campaign && opt.mode != game::MissionType::INFINITY_MODE && opt.mission > session->MissionCount()) {
        std::fprintf(stderr, "tdautoplay: --mission %d: the campaign has %d missions\n", opt.mission, session->MissionCount());
        return 2;
    }
    int battles = 0;
    for (int round = 0; round < opt.repeat; ++round) {
        std::vector<MissionRun> runs;
        std::string stopped;
        if (opt.campaign) runs = session->PlayPack(opt.limitSeconds, stopped);
        else runs.push_back(session->PlayMission(opt.mission, opt.mode, opt.limitSeconds));
        for (const MissionRun& run : runs) {
            ++battles;
            Print(battles, run);
            if (opt.memoryEvery > 0 && battles % opt.memoryEvery == 0) PrintMemory(battles);
            if (!run.error.empty()) {
                std::fprintf(stderr, "tdautoplay: %s\n", run.error.c_str());
                return 1;
            }
            if (!run.battle.finished) {
                std::fprintf(stderr, "tdautoplay: the battle on %s did not finish within %.0f game seconds\n",
                             run.battle.scene.c_str(), opt.limitSeconds);
                return 1;
            }
        }
        if (!stopped.empty()) std::printf("pack stopped: %s\n", stopped.c_str());
        else if (opt.campaign) std::printf("pack finished\n");
        std::fflush(stdout);
    }
    return 0;
}
