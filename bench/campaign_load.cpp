// Scene loads as the game makes them, in a running game (its menu's lasting
// objects in place): a campaign battle and the menu. Each load is paired with
// its bare reference in the same loop: the same JSON files (the scene and every
// template it names, followed through the templates) read and parsed with
// nlohmann alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BareDetour.h"
#include "campaign_kit.h"
#include "engine/loop/Engine.h"
#include "engine/object/SceneManager.h"

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Names(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "template" && v.is_string()) out.insert(v.get<std::string>());
            else Names(v, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) Names(v, out);
    }
}

// Reads and parses the scene and, once each, every template reached from it; returns the files read.
int BareLoad(const std::string& scene, size_t& bytes) {
    const std::filesystem::path root = TD_CONTENT_DIR;
    std::set<std::string> seen, todo;
    std::string text = ReadText(root / "scenes" / (scene + ".json"));
    bytes = text.size();
    Names(nlohmann::json::parse(text), todo);
    int files = 1;
    while (!todo.empty()) {
        const std::string name = *todo.begin();
        todo.erase(todo.begin());
        if (!seen.insert(name).second) continue;
        text = ReadText(root / "templates" / (name + ".json"));
        if (text.empty()) continue;
        bytes += text.size();
        ++files;
        std::set<std::string> more;
        Names(nlohmann::json::parse(text), more);
        for (const std::string& m : more)
            if (!seen.count(m)) todo.insert(m);
    }
    return files;
}

void LoadScene(benchmark::State& state, const std::string& scene) {
    bench::ScratchFolder dir;
    std::string error;
    auto session = bench::OpenSession(dir, error);
    if (!session) return state.SkipWithError(error.c_str());
    engine::SceneManager& scenes = session->engine().System<engine::SceneManager>();
    std::vector<double> loads, bare;
    int files = 0;
    size_t bytes = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        files = BareLoad(scene, bytes);
        const auto t1 = Clock::now();
        const engine::SceneLoadResult r = scenes.LoadSceneNow(scene);
        const auto t2 = Clock::now();
        if (!r.ok()) return state.SkipWithError(r.message().c_str());
        bare.push_back(bench::Seconds(t1 - t0));
        loads.push_back(bench::Seconds(t2 - t1));
        state.SetIterationTime(loads.back());
        // The scene's first frame (its Start calls) is part of what a player waits for, not of the load.
        session->player().Step();
    }
    state.counters["load_med_ms"] = bench::Quantile(loads, 0.5) * 1e3;
    state.counters["bare_json_med_ms"] = bench::Quantile(bare, 0.5) * 1e3;
    state.counters["load/bare"] = bench::Quantile(loads, 0.5) / bench::Quantile(bare, 0.5);
    state.counters["json_files"] = files;
    state.counters["json_kB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_LoadBattleScene(benchmark::State& state) { LoadScene(state, "Level5"); }
void BM_LoadMenuScene(benchmark::State& state) { LoadScene(state, "MainMenuScene"); }
BENCHMARK(BM_LoadBattleScene)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMenuScene)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
