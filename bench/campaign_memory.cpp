// Peak resident memory of a full campaign battle, played by the autoplay through
// the menus in a process of its own. Its bare reference, read in the same run:
// the process before the game was set up, and with the menu up.
#include <benchmark/benchmark.h>

#include "campaign_kit.h"

namespace {

void BM_CampaignBattlePeakMemory(benchmark::State& state) {
    const double mb = 1048576.0;
    const long long bare = autoplay::ResidentBytes();
    bench::ScratchFolder dir;
    std::string error;
    auto session = bench::OpenSession(dir, error);
    if (!session) return state.SkipWithError(error.c_str());
    const long long menu = autoplay::ResidentBytes();
    int stars = 0;
    for (auto _ : state) {
        const autoplay::MissionRun run = session->PlayMission(5, game::MissionType::NORMAL, 1800);
        if (!run.error.empty() || !run.battle.finished) return state.SkipWithError("the battle did not finish");
        stars = run.battle.stars;
    }
    state.counters["bare_process_MB"] = static_cast<double>(bare) / mb;
    state.counters["menu_MB"] = static_cast<double>(menu) / mb;
    state.counters["peak_MB"] = static_cast<double>(autoplay::PeakResidentBytes()) / mb;
    state.counters["after_MB"] = static_cast<double>(autoplay::ResidentBytes()) / mb;
    state.counters["stars"] = stars;
}
BENCHMARK(BM_CampaignBattlePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
