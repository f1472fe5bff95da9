// tdbalance: the level designers' balancing tools, run on the game's content.
//   tdbalance record LEVEL   [--speed S] [--content DIR]
//       walks a test unit along the level's walk graph headless, with a test tower of every
//       basis on every build spot, and writes the range intervals, map positions, end of
//       route and walk length to assets/AppriserLevelData/LEVEL.json
//   tdbalance stats          [--format table|json|csv] [--content DIR]
//       each basis's damage per second bought by one unit of energy
//   tdbalance appraise LEVEL [--energy N] [--waves SCENE] [--precision P] [--aoe K] [--format ...]
//                            [--content DIR]
//       places the automatic layout, spreads each wave's energy as upgrades, emulates every
//       wave and prints its difficulty with how the search ended; the start energy is the
//       level's unless --energy gives one, the waves the level's unless --waves names a scene
// --log echoes the emulation's log lines, at their levels, to stderr.
// Exits non-zero with a message naming the problem on bad data or flags.
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "battle/BasicTarget.h"
#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "engine/content/Content.h"
#include "engine/content/ContentWriter.h"
#include "engine/EngineTypes.h"
#include "engine/content/Json.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "level/PathPoint.h"
#include "level/SpawnManager.h"
#include "level/balancing/LevelAppraisal.h"
#include "level/balancing/TestTower.h"
#include "level/balancing/UnitForTesting.h"
#include "level/balancing/WaveDiffcultyAppriser.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

struct Options {
    std::string command, level, format = "table", content = engine::Content::DefaultRoot();
    float speed = 2, precision = 0.1f, aoe = 0.5f;
    int energy = -1; // -1: the level's own start energy
    std::string waves;   // another scene to take the waves from
    bool log = false;
};

int Usage(const std::string& why = {}) {
    if (!why.empty()) std::fprintf(stderr, "tdbalance: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: tdbalance record LEVEL [--speed S] [--content DIR]\n"
                 "       tdbalance stats [--format table|json|csv] [--content DIR]\n"
                 "       tdbalance appraise LEVEL [--energy N] [--waves SCENE] [--precision P] [--aoe K] [--format table|json|csv]"
                 " [--content DIR]\n"
                 "       any command: --log shows the emulation's log lines\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tdbalance: %s\n", message.c_str());
    return 1;
}

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

void Progress(const char* what, int done, int all) {
    if (all <= 0 || !isatty(fileno(stderr))) return;
    const int width = 30, filled = done * width / all;
    std::fprintf(stderr, "\r%s [%s%s] %d/%d", what, std::string(filled, '#').c_str(),
                 std::string(width - filled, ' ').c_str(), done, all);
    if (done >= all) std::fprintf(stderr, "\n");
}

// Prints rows as an aligned table, CSV or a JSON array of objects.
void PrintRows(const std::string& format, const std::vector<std::string>& head,
               const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numeric) {
    if (format == "csv") {
        for (size_t i = 0; i < head.size(); ++i) std::printf("%s%s", i ? "," : "", head[i].c_str());
        std::printf("\n");
        for (const auto& r : rows) {
            for (size_t i = 0; i < r.size(); ++i) std::printf("%s%s", i ? "," : "", r[i].c_str());
            std::printf("\n");
        }
    } else if (format == "json") {
        engine::Json out = engine::Json::array();
        for (const auto& r : rows) {
            engine::Json o = engine::Json::object();
            for (size_t i = 0; i < r.size(); ++i) {
                if (numeric[i] && r[i].find_first_of(".eEn") == std::string::npos) o[head[i]] = std::stoll(r[i]);
                else if (numeric[i]) o[head[i]] = std::stod(r[i]);
                else o[head[i]] = r[i];
            }
            out.push_back(o);
        }
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::vector<size_t> w(head.size());
        for (size_t i = 0; i < head.size(); ++i) w[i] = head[i].size();
        for (const auto& r : rows)
            for (size_t i = 0; i < r.size(); ++i) w[i] = std::max(w[i], r[i].size());
        auto line = [&](const std::vector<std::string>& r) {
            for (size_t i = 0; i < r.size(); ++i)
                std::printf(numeric[i] ? "%*s  " : "%-*s  ", static_cast<int>(w[i]), r[i].c_str());
            std::printf("\n");
        };
        line(head);
        for (const auto& r : rows) line(r);
    }
}

std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

struct Game {
    std::unique_ptr<engine::Settings> settings = engine::Settings::InMemory();
    engine::Engine eng;
    engine::Content& content;
    explicit Game(const std::string& root) : content(eng.System<engine::Content>()) { content.SetRoot(root); }
};

// The registry's bases; a problem message when there are none.
std::vector<Basis*> Bases(std::string& problem) {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    if (!db) {
        problem = "the data-asset registry could not be loaded";
        return {};
    }
    std::vector<Basis*> out;
    for (Basis* b : db->MyTowerBasis)
        if (b) out.push_back(b);
    if (out.empty()) problem = "the registry lists no tower bases";
    return out;
}

int Stats(const Options& o) {
    Game g(o.content);
    std::string problem;
    auto bases = Bases(problem);
    if (!problem.empty()) return Fail(problem);
    BattleEmulation emu;
    const auto problems = emu.InitTowerStats(bases);
    std::vector<std::vector<std::string>> rows;
    for (Basis* b : bases) {
        auto it = emu.TStats().find(b->Name);
        if (it == emu.TStats().end() || it->second.name != b->Name) continue;
        rows.push_back({b->Name, Num(it->second.DPSPerCost), Num(it->second.AOE)});
    }
    PrintRows(o.format, {"basis", "dps_per_energy", "aoe"}, rows, {false, true, true});
    for (const auto& p : problems) std::fprintf(stderr, "tdbalance: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

// The route along the walk graph from the start point, taking each node's first exit, to the finish.
std::vector<engine::Vector3> Route(std::string& problem) {
    PathPoint* start = nullptr;
    for (PathPoint* p : engine::FindObjectsOfType<PathPoint>())
        if (p->type == PathPointType::START_POINT) {
            start = p;
            break;
        }
    if (!start) {
        problem = "the level has no START_POINT in its walk graph";
        return {};
    }
    std::vector<engine::Vector3> route;
    PathPoint* at = start;
    for (int guard = 0; at && guard < 10000; ++guard) {
        route.push_back(at->transform()->position());
        if (at->type == PathPointType::FINISH_POINT) return route;
        PathPoint* next = nullptr;
        for (auto& r : at->listMovePoints)
            if (r) {
                next = r.get();
                break;
            }
        at = next;
    }
    problem = "the walk graph from its start point never reaches a FINISH_POINT";
    return {};
}

int Record(const Options& o) {
    Game g(o.content);
    std::string problem;
    auto bases = Bases(problem);
    if (!problem.empty()) return Fail(problem);
    auto loaded = g.eng.System<engine::SceneManager>().LoadSceneNow(o.level);
    if (!loaded.ok()) return Fail("cannot load the level " + o.level + ": " + loaded.message());
    g.eng.Step(0.02f);
    auto route = Route(problem);
    if (!problem.empty()) return Fail(o.level + ": " + problem);
    std::vector<DropArea*> spots = engine::FindObjectsOfType<DropArea>();
    if (spots.empty()) return Fail(o.level + ": the level has no build spots");

    // A test tower with one relay per basis on every spot, in scene order (the spot indices of the data).
    std::vector<TestTower*> towers;
    for (DropArea* spot : spots) {
        auto* go = engine::GameObject::Create("TestTower", spot->transform());
        go->transform().SetLocalPosition({0, 0, 0});
        go->SetActive(false);
        auto* tower = go->AddComponent<TestTower>();
        for (Basis* b : bases) {
            auto* r = engine::GameObject::Create("Relay_" + b->Name, &go->transform());
            r->transform().SetLocalPosition({0, 0, 0});
            auto* relay = r->AddComponent<ViewRelayForTestTower>();
            relay->MyBasis = b;
            tower->Relays.push_back(engine::Ref<ViewRelayForTestTower>(relay));
        }
        go->SetActive(true);
        towers.push_back(tower);
    }
    auto* unit = engine::GameObject::Create("TestUnit");
    unit->layer = 9;
    unit->transform().SetPosition(route.front());
    unit->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    unit->AddComponent<BasicTarget>()->SetEnabledToAttack(true);
    auto* recorder = unit->AddComponent<UnitForTesting>();
    recorder->precision = o.precision;
    recorder->Speed = o.speed;
    recorder->StartTime = engine::Time::time();
    auto* meter = unit->AddComponent<DistanceCalculator>();
    auto* startMark = engine::GameObject::Create("RouteStart");
    startMark->transform().SetPosition(route.front());
    auto* endMark = engine::GameObject::Create("RouteEnd");
    endMark->transform().SetPosition(route.back());
    meter->StartPoint = startMark;
    meter->EndPoint = endMark;

    // Walk the route at the recording speed in fixed steps.
    float total = 0;
    for (size_t i = 1; i < route.size(); ++i) total += engine::Vector3::Distance(route[i - 1], route[i]);
    const float dt = 0.02f;
    size_t leg = 1;
    engine::Vector3 at = route.front();
    int step = 0;
    const int steps = static_cast<int>(total / (o.speed * dt)) + 1;
    while (leg < route.size()) {
        float budget = o.speed * dt;
        while (budget > 0 && leg < route.size()) {
            const float d = engine::Vector3::Distance(at, route[leg]);
            if (d <= budget) {
                at = route[leg++];
                budget -= d;
            } else {
                at = at + (route[leg] - at) * (budget / d);
                budget = 0;
            }
        }
        unit->transform().SetPosition(at);
        g.eng.Step(dt);
        if (++step % 25 == 0) Progress("walking", std::min(step, steps), steps);
    }
    Progress("walking", steps, steps);
    const float endTime = o.speed * (engine::Time::time() - recorder->StartTime);
    // A route that ends inside a range leaves it at its end: take the unit off the map.
    unit->transform().SetPosition({1e6f, 0, 1e6f});
    g.eng.Step(dt);

    WaveDiffcultyAppriser::RangeTimes times;
    for (TestTower* t : towers) {
        WaveDiffcultyAppriser::SpotTimes spot;
        for (const auto& [name, list] : t->times) {
            std::vector<float> positions;
            for (float v : list) positions.push_back(std::min(endTime, o.speed * (v - recorder->StartTime)));
            spot[name] = positions;
        }
        times.push_back(spot);
    }
    AppriserLevelData data;
    data.name = o.level;
    data.data.Level = 0;
    data.data.SetAllTimes(times);
    data.data.SetMapedPositions(UnitForTesting::MapedPositions);
    data.data.EndTime = endTime;
    data.data.WalkLength = meter->Distance;
    const fs::path dir = fs::path(o.content) / "assets" / "AppriserLevelData";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / (o.level + ".json");
    engine::Json doc = engine::WriteAsset(data, &g.content);
    std::ofstream out(file);
    out << doc.dump(1) << "\n";
    if (!out) return Fail("cannot write " + file.string());
    int intervals = 0;
    for (const auto& s : times)
        for (const auto& [n, l] : s) intervals += static_cast<int>(l.size() / 2);
    std::printf("%s: %zu spots, %d range intervals, %zu map positions, route end %s, walk length %s -> %s\n",
                o.level.c_str(), times.size(), intervals, UnitForTesting::MapedPositions.size(), Num(endTime).c_str(),
                Num(meter->Distance).c_str(), file.string().c_str());
    return 0;
}

int Appraise(const Options& o) {
    Game g(o.content);
    std::string problem;
    auto bases = Bases(problem);
    if (!problem.empty()) return Fail(problem);
    std::vector<std::string> problems;
    auto* data = g.content.LoadAsset("AppriserLevelData", o.level, problems);
    auto* level = dynamic_cast<AppriserLevelData*>(data);
    if (!level) {
        std::string why = problems.empty() ? "no such asset" : problems.front();
        return Fail(o.level + ": no appraisal data (run tdbalance record " + o.level + " first): " + why);
    }
    auto bad = level->data.Validate();
    if (!bad.empty()) {
        for (const auto& p : bad) std::fprintf(stderr, "tdbalance: %s: %s\n", o.level.c_str(), p.c_str());
        return Fail(o.level + ": the appraisal data is not usable");
    }
    auto loaded = g.eng.System<engine::SceneManager>().LoadSceneNow(o.level);
    if (!loaded.ok()) return Fail("cannot load the level " + o.level + ": " + loaded.message());
    int startEnergy = o.energy;
    if (startEnergy < 0) startEnergy = DataHolder::Link ? DataHolder::Link->StartEnergy : 90;
    if (!o.waves.empty()) {
        auto other = g.eng.System<engine::SceneManager>().LoadSceneNow(o.waves);
        if (!other.ok()) return Fail("cannot load the wave scene " + o.waves + ": " + other.message());
    }
    const std::string waveScene = o.waves.empty() ? o.level : o.waves;
    auto drivers = engine::FindObjectsOfType<SpawnManager>();
    if (drivers.empty()) return Fail(waveScene + ": the level has no wave driver");

    LevelAppraisalInput in;
    auto timesOpt = level->data.AllTimes();
    if (timesOpt) in.times = *timesOpt;
    if (auto p = level->data.MapedPositions())
        for (const auto& [t, v] : *p) in.positions.push_back({t, v});
    in.endTime = level->data.EndTime;
    in.waves = drivers.front()->WaveList;
    in.bases = bases;
    in.startEnergy = startEnergy;
    in.precision = o.precision;
    in.aoeCoefficient = o.aoe;
    const LevelAppraisal a = AppraiseLevel(in, [](int done, int all) { Progress("waves", done, all); });
    if (!a.problems.empty()) {
        for (const auto& p : a.problems) std::fprintf(stderr, "tdbalance: %s: %s\n", o.level.c_str(), p.c_str());
        return Fail(o.level + ": cannot appraise");
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& w : a.waves)
        rows.push_back({std::to_string(w.wave), Num(w.result.difficulty), BattleEmulation::StatusName(w.result.status),
                        std::to_string(w.result.passes), std::to_string(w.upgradeEnergy)});
    PrintRows(o.format, {"wave", "difficulty", "status", "passes", "upgrade_energy"}, rows,
              {true, true, false, true, true});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    Options o;
    o.command = args[0];
    size_t i = 1;
    if (o.command == "record" || o.command == "appraise") {
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) return Usage(o.command + " needs a LEVEL");
        o.level = args[1];
        i = 2;
    } else if (o.command != "stats") {
        return Usage("unknown command \"" + o.command + "\"");
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--log") {
            o.log = true;
            continue;
        }
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--content") o.content = v;
        else if (a == "--waves") o.waves = v;
        else if (a == "--format") {
            if (v != "table" && v != "json" && v != "csv") return Usage("--format is table, json or csv");
            o.format = v;
        } else if (a == "--energy") {
            float e = 0;
            if (!ParseFloat(v, e) || e < 0) return Usage("--energy needs a number of at least 0");
            o.energy = static_cast<int>(e);
        } else if (a == "--precision" || a == "--speed" || a == "--aoe") {
            float f = 0;
            if (!ParseFloat(v, f) || (a != "--aoe" && !(f > 0)) || f < 0) return Usage(a + " needs a positive number");
            (a == "--precision" ? o.precision : a == "--speed" ? o.speed : o.aoe) = f;
        } else {
            return Usage("unknown flag " + a);
        }
    }
    std::error_code missing;
    if (!fs::is_directory(o.content, missing)) return Fail("the content folder '" + o.content + "' does not exist");
    // The tools' own log lines (mostly at error level) are shown only when asked for.
    engine::Log::SetQuiet(!o.log);
    engine::Log::SetEchoInfo(o.log);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    if (o.command == "stats") return Stats(o);
    if (o.command == "record") return Record(o);
    return Appraise(o);
}
