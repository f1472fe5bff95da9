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
//   tdbalance compare [LEVEL...] [--hard] [--limit S] [--format ...] [--content DIR]
//       for each campaign level (all unless named): the appraisal per wave beside a real
//       headless battle with the appraisal's layout and tower energies, in the normal mode
//       (health factor 1) or the hard one (the mission's factor); the souls each wave took
//       from the core tell whether the layout held
//   tdbalance probe SCENE    [--seconds S] [--format ...] [--content DIR]
//       runs a test scene headless for S game seconds (10 unless given) and prints what each
//       of its recorders and probes holds then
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
#include "core/Mission.h"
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
#include "level/SpawnManager.h"
#include "level/TowerCreator.h"
#include "modules/Prototype.h"
#include "level/balancing/LevelAppraisal.h"
#include "level/balancing/LevelProbes.h"
#include "level/balancing/RouteWalk.h"
#include "level/balancing/TestTower.h"
#include "level/balancing/UnitForTesting.h"
#include "level/balancing/WaveDiffcultyAppriser.h"
#include "tools/tdautoplay/AutoplaySession.h"
#include "tools/tdbalance/LayoutBattle.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

// One set of options serves all commands, and each command reads only the fields it needs. For
// `probe`, `level` holds the scene name.
struct Options {
    std::string command, level, format = "table", content = engine::Content::DefaultRoot();
    float speed = 2, precision = 0.1f, aoe = 0.5f, seconds = 10, limit = 1800;
    std::vector<std::string> levels; // compare: the campaign levels to play
    int energy = -1; // -1: the level's own start energy
    std::string waves;   // another scene to take the waves from
    bool log = false;
    bool hard = false; // compare: the hard mode's health factor
};

constexpr const char* kUsage =
    "usage: tdbalance record LEVEL [--speed S] [--content DIR]\n"
    "       tdbalance stats [--format table|json|csv] [--content DIR]\n"
    "       tdbalance appraise LEVEL [--energy N] [--waves SCENE] [--precision P] [--aoe K] [--format table|json|csv]"
    " [--content DIR]\n"
    "       tdbalance compare [LEVEL...] [--hard] [--limit S] [--format table|json|csv] [--content DIR]\n"
    "       tdbalance probe SCENE [--seconds S] [--format table|json|csv] [--content DIR]\n"
    "       any command: --log shows the emulation's log lines\n";

// Returns 2 for a bad command line, so scripts can tell it from the 1 that Fail gives for bad
// data. With no reason it prints the usage text alone.
int Usage(const std::string& why = {}) {
    if (!why.empty()) std::fprintf(stderr, "tdbalance: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// Hands back the exit code, so that a command can print its message and leave in one `return
// Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tdbalance: %s\n", message.c_str());
    return 1;
}

// Accepts the text only if the whole of it is a number: for "2x" stof uses one of two characters
// and the result is false. `out` may already be written then, so callers must check the result
// before using it. The exceptions stof throws for empty or out-of-range text end up as false too.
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
    // The bar is drawn only on a terminal, which keeps carriage returns out of redirected logs.
    // The test on `all` also guards the division below.
    if (all <= 0 || !isatty(fileno(stderr))) return;
    // `done` must not exceed `all`, or the count of blanks turns negative. For 10 of 40, 10 * 30 /
    // 40 gives 7 marks and 23 blanks.
    const int width = 30, filled = done * width / all;
    std::fprintf(stderr, "\r%s [%s%s] %d/%d", what, std::string(filled, '#').c_str(),
                 std::string(width - filled, ' ').c_str(), done, all);
    if (done >= all) std::fprintf(stderr, "\n");
}

// Prints rows as an aligned table, CSV or a JSON array of objects.
void PrintRows(const std::string& format, const std::vector<std::string>& head,
               const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numeric) {
    // `numeric` and `head` are indexed by column, so they need an entry for each cell of a row.
    // Any format other than csv and json ends in the table branch; main lets only the three names
    // through.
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
                // Cells arrive as text and regain their type here. "12" has none of these
                // characters and becomes an integer, while "0.5" and "1e+06" go through stod; the
                // "n" catches "nan" and "inf", on which stoll would throw.
                if (numeric[i] && r[i].find_first_of(".eEn") == std::string::npos) o[head[i]] = std::stoll(r[i]);
                else if (numeric[i]) o[head[i]] = std::stod(r[i]);
                else o[head[i]] = r[i];
            }
            out.push_back(o);
        }
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        // Widths need a full pass over the heading and the rows before the first line is printed,
        // as a later row may hold the widest cell.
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

// Keeps six significant digits and drops trailing zeros, so 3.0 prints as "3" and 1234567 as
// "1.23457e+06". PrintRows therefore writes a whole value as an integer in JSON.
std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Owns the engine for one command. The member order matters: the settings are made before the
// engine and destroyed after it, and `content` refers to a system inside `eng`. The content root
// is set in the constructor, so a command can load assets as soon as it has a Game.
struct Game {
    std::unique_ptr<engine::Settings> settings = engine::Settings::InMemory();
    engine::Engine eng;
    engine::Content& content;
    explicit Game(const std::string& root) : content(eng.System<engine::Content>()) { content.SetRoot(root); }
};

// The registry's bases; a problem message when there are none.
std::vector<Basis*> Bases(std::string& problem) {
    // Callers test `problem`, not the returned vector. It is written only on failure, so it has to
    // be empty on entry.
    DataAssetDatabase* db = DataAssetDatabase::Link();
    if (!db) {
        problem = "the data-asset registry could not be loaded";
        return {};
    }
    std::vector<Basis*> out;
    // Empty slots of the registry are skipped, which lets callers use the pointers without a null
    // check.
    for (Basis* b : db->MyTowerBasis)
        if (b) out.push_back(b);
    if (out.empty()) problem = "the registry lists no tower bases";
    return out;
}

// Prints the rows that could be worked out even if some bases had problems, then lists those
// problems on stderr and returns 1.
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
        // A basis is left out if the emulation has no entry for it, or if the entry carries a
        // different name from the one it was looked up by.
        if (it == emu.TStats().end() || it->second.name != b->Name) continue;
        rows.push_back({b->Name, Num(it->second.DPSPerCost), Num(it->second.AOE)});
    }
    PrintRows(o.format, {"basis", "dps_per_energy", "aoe"}, rows, {false, true, true});
    for (const auto& p : problems) std::fprintf(stderr, "tdbalance: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

// Turns game time into distance along the route: the unit walks at constant speed, the test towers
// note the times at which it crosses their ranges, and those times multiplied by the speed are
// what gets stored. The scene must be loaded and stepped once before the route and the spots are
// read.
int Record(const Options& o) {
    Game g(o.content);
    std::string problem;
    auto bases = Bases(problem);
    if (!problem.empty()) return Fail(problem);
    auto loaded = g.eng.System<engine::SceneManager>().LoadSceneNow(o.level);
    if (!loaded.ok()) return Fail("cannot load the level " + o.level + ": " + loaded.message());
    g.eng.Step(0.02f);
    // `problem` is known to be empty here, since the earlier check returned otherwise, so it can
    // serve the route as well.
    auto route = WalkGraphRoute(problem);
    if (!problem.empty()) return Fail(o.level + ": " + problem);
    std::vector<DropArea*> spots = engine::FindObjectsOfType<DropArea>();
    if (spots.empty()) return Fail(o.level + ": the level has no build spots");

    // A test tower with one relay per basis on every spot, in scene order (the spot indices of the data).
    std::vector<TestTower*> towers;
    for (DropArea* spot : spots) {
        auto* go = engine::GameObject::Create("TestTower", spot->transform());
        go->transform().SetLocalPosition({0, 0, 0});
        // The object stays inactive while it is put together, so the tower component first becomes
        // active with its whole list of relays in place.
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
    // The unit is put at the start of the route before it gets its collider, so it never collides
    // at the place where it was created.
    unit->transform().SetPosition(route.front());
    unit->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    unit->AddComponent<BasicTarget>()->SetEnabledToAttack(true);
    auto* recorder = unit->AddComponent<UnitForTesting>();
    recorder->precision = o.precision;
    recorder->Speed = o.speed;
    // Every crossing time is later taken relative to this moment, so it must be read before the
    // first step of the walk.
    recorder->StartTime = engine::Time::time();
    const float walkLength = RouteWalkLength(route);

    // Walk the route at the recording speed in fixed steps.
    float total = 0;
    // This sum serves only to estimate the number of steps for the progress bar; the stored length
    // is `walkLength`.
    for (size_t i = 1; i < route.size(); ++i) total += engine::Vector3::Distance(route[i - 1], route[i]);
    const float dt = 0.02f;
    size_t leg = 1;
    engine::Vector3 at = route.front();
    int step = 0;
    const int steps = static_cast<int>(total / (o.speed * dt)) + 1;
    while (leg < route.size()) {
        // The distance for one step may be spread over several legs. With 0.04 to go and a corner
        // 0.01 ahead, the unit takes the corner and spends the other 0.03 on the next leg. Without
        // the carry-over it would lose distance at each corner, and speed times time would no
        // longer give its position on the route.
        float budget = o.speed * dt;
        while (budget > 0 && leg < route.size()) {
            const float d = engine::Vector3::Distance(at, route[leg]);
            // A repeated route point has distance 0 and is taken here, so the division in the
            // other branch never has a zero divisor.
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
        // Reports every 25 steps, which is half a second of game time. The step count is an
        // estimate, so it is capped to keep the bar within its width.
        if (++step % 25 == 0) Progress("walking", std::min(step, steps), steps);
    }
    Progress("walking", steps, steps);
    // Read before the extra step that takes the unit off the map, so that step does not lengthen
    // the route.
    const float endTime = o.speed * (engine::Time::time() - recorder->StartTime);
    // A route that ends inside a range leaves it at its end: take the unit off the map.
    unit->transform().SetPosition({1e6f, 0, 1e6f});
    g.eng.Step(dt);

    WaveDiffcultyAppriser::RangeTimes times;
    // The outer order is that of `towers`, and so of the spots in the scene. The appraisal refers
    // to spots by this index.
    for (TestTower* t : towers) {
        WaveDiffcultyAppriser::SpotTimes spot;
        for (const auto& [name, list] : t->times) {
            std::vector<float> positions;
            // With speed 2 and a start at 0.02 s, a crossing at 5.02 s lies 10 units along the
            // route. An exit caused by taking the unit away comes after the end and is cut back to
            // `endTime`.
            for (float v : list) positions.push_back(std::min(endTime, o.speed * (v - recorder->StartTime)));
            spot[name] = positions;
        }
        times.push_back(spot);
    }
    AppriserLevelData data;
    data.name = o.level;
    data.data.Level = 0;
    data.data.SetAllTimes(times);
    // The recorder's samples are held in a static member, so they are read through the class and
    // not through `recorder`.
    data.data.SetMapedPositions(UnitForTesting::MapedPositions);
    data.data.EndTime = endTime;
    data.data.WalkLength = walkLength;
    const fs::path dir = fs::path(o.content) / "assets" / "AppriserLevelData";
    std::error_code ec;
    // An error goes into `ec` instead of being thrown; if the folder is missing after that, the
    // stream fails to open and the check after the write reports it.
    fs::create_directories(dir, ec);
    const fs::path file = dir / (o.level + ".json");
    engine::Json doc = engine::WriteAsset(data, &g.content);
    std::ofstream out(file);
    out << doc.dump(1) << "\n";
    if (!out) return Fail("cannot write " + file.string());
    int intervals = 0;
    // Each list alternates between entering and leaving, so two entries make one interval: a list
    // of four counts as 2.
    for (const auto& s : times)
        for (const auto& [n, l] : s) intervals += static_cast<int>(l.size() / 2);
    std::printf("%s: %zu spots, %d range intervals, %zu map positions, route end %s, walk length %s -> %s\n",
                o.level.c_str(), times.size(), intervals, UnitForTesting::MapedPositions.size(), Num(endTime).c_str(),
                Num(walkLength).c_str(), file.string().c_str());
    return 0;
}

// The recorded part of a level's appraisal input, from its appraisal data; non-zero, with the
// messages printed, when the data is missing or unusable.
int RecordedInput(engine::Content& content, const std::string& levelName, LevelAppraisalInput& in) {
    std::vector<std::string> problems;
    auto* data = content.LoadAsset("AppriserLevelData", levelName, problems);
    // The cast gives null both for a null pointer and for an asset of another type, so one test
    // covers the two cases.
    auto* level = dynamic_cast<AppriserLevelData*>(data);
    if (!level) {
        std::string why = problems.empty() ? "no such asset" : problems.front();
        return Fail(levelName + ": no appraisal data (run tdbalance record " + levelName + " first): " + why);
    }
    // Validation comes before any field is copied, so `in` is untouched when the data is rejected.
    auto bad = level->data.Validate();
    if (!bad.empty()) {
        for (const auto& p : bad) std::fprintf(stderr, "tdbalance: %s: %s\n", levelName.c_str(), p.c_str());
        return Fail(levelName + ": the appraisal data is not usable");
    }
    auto timesOpt = level->data.AllTimes();
    if (timesOpt) in.times = *timesOpt;
    if (auto p = level->data.MapedPositions())
        for (const auto& [t, v] : *p) in.positions.push_back({t, v});
    in.endTime = level->data.EndTime;
    return 0;
}

// Prints every problem and then returns Fail's 1, so the caller can return the result directly.
int PrintProblems(const std::string& levelName, const LevelAppraisal& a) {
    for (const auto& p : a.problems) std::fprintf(stderr, "tdbalance: %s: %s\n", levelName.c_str(), p.c_str());
    return Fail(levelName + ": cannot appraise");
}

int Appraise(const Options& o) {
    Game g(o.content);
    std::string problem;
    auto bases = Bases(problem);
    if (!problem.empty()) return Fail(problem);
    LevelAppraisalInput in;
    // The recorded data is checked before the scene is loaded, and a non-zero code is passed on as
    // the exit status because the messages are already printed.
    if (int rc = RecordedInput(g.content, o.level, in)) return rc;
    auto loaded = g.eng.System<engine::SceneManager>().LoadSceneNow(o.level);
    if (!loaded.ok()) return Fail("cannot load the level " + o.level + ": " + loaded.message());
    int startEnergy = o.energy;
    // A negative value means that no flag was given. The level's figure is read here, before a
    // wave scene is loaded, because `--waves` is meant to change the waves and not the energy.
    // Without a DataHolder the start energy is 90.
    if (startEnergy < 0) startEnergy = DataHolder::Link ? DataHolder::Link->StartEnergy : 90;
    if (!o.waves.empty()) {
        auto other = g.eng.System<engine::SceneManager>().LoadSceneNow(o.waves);
        if (!other.ok()) return Fail("cannot load the wave scene " + o.waves + ": " + other.message());
    }
    const std::string waveScene = o.waves.empty() ? o.level : o.waves;
    auto drivers = engine::FindObjectsOfType<SpawnManager>();
    if (drivers.empty()) return Fail(waveScene + ": the level has no wave driver");
    // If there are several wave drivers, only the first one found supplies the waves.
    in.waves = drivers.front()->WaveList;
    in.bases = bases;
    in.startEnergy = startEnergy;
    in.precision = o.precision;
    in.aoeCoefficient = o.aoe;
    const LevelAppraisal a = AppraiseLevel(in, [](int done, int all) { Progress("waves", done, all); });
    if (!a.problems.empty()) return PrintProblems(o.level, a);
    std::vector<std::vector<std::string>> rows;
    for (const auto& w : a.waves)
        rows.push_back({std::to_string(w.wave), Num(w.result.difficulty), BattleEmulation::StatusName(w.result.status),
                        std::to_string(w.result.passes), std::to_string(w.upgradeEnergy)});
    PrintRows(o.format, {"wave", "difficulty", "status", "passes", "upgrade_energy"}, rows,
              {true, true, false, true, true});
    return 0;
}

// Whether the emulation says the layout kills the wave with the units' health times `factor`: the
// difficulty is about 1 / the largest factor the layout can kill.
bool PredictsHold(const BattleEmulation::EmulationResult& r, float factor) {
    using S = BattleEmulation::SearchStatus;
    // These statuses settle the answer before the difficulty is consulted, so the product below is
    // used only for the remaining ones.
    if (r.status == S::KilledAtEveryFactor || r.status == S::NoUnits) return true;
    if (r.status == S::NeverBelowOnePercent) return false;
    // With a factor of 1.5, a difficulty of 0.5 gives 0.75 and holds, while 0.8 gives 1.2 and
    // leaks. A product of exactly 1 counts as a leak.
    return r.difficulty * factor < 1;
}

// Each campaign level's appraisal per wave beside a real headless battle with the same layout.
// The appraisal is made in the battle itself once it has started: its waves, start energy and
// the cards the player has (a layout of towers the battle cannot build would compare nothing).
int Compare(const Options& o, std::vector<std::string> levels) {
    std::vector<std::pair<std::string, int>> missions; // level scene, mission number
    {
        // This Game lives only inside the block, so its engine is gone before the session below
        // starts its own.
        Game g(o.content);
        DataAssetDatabase* db = DataAssetDatabase::Link();
        if (!db) return Fail("the data-asset registry could not be loaded");
        // Mission numbers start at 1, hence the inclusive bound; numbers without a mission are
        // skipped.
        for (int m = 1; m <= db->MissionCount(); ++m)
            if (Mission* mission = DataAssetDatabase::GetMissionbyLevelS(m)) missions.push_back({mission->LevelName, m});
        if (levels.empty())
            for (const auto& [name, number] : missions) levels.push_back(name);
        // All levels are checked before the first battle, so a wrong name or missing recording
        // ends the run at once and not after long battles. The input read here is thrown away and
        // loaded again for each level.
        for (const std::string& name : levels) {
            if (std::none_of(missions.begin(), missions.end(), [&](const auto& p) { return p.first == name; }))
                return Fail(name + ": not a campaign mission's level");
            LevelAppraisalInput check;
            if (int rc = RecordedInput(g.content, name, check)) return rc;
        }
    }

    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal. The folder is new for each run, which keeps stored settings of earlier runs out of
    // the battles.
    char dataDir[] = "/tmp/tdbalance-compare-XXXXXX";
    if (!mkdtemp(dataDir)) return Fail("cannot make a scratch folder for the battles' stored settings");
    autoplay::AutoplayOptions ao;
    ao.dataDir = dataDir;
    ao.contentDir = o.content;
    // A fixed seed gives every run of the tool the same starting point.
    ao.seed = 1;
    std::string error;
    auto session = autoplay::AutoplaySession::Open(ao, stdout, error);
    if (!session) {
        fs::remove_all(dataDir);
        return Fail("cannot start the game: " + error);
    }
    engine::Engine& eng = session->engine();
    std::vector<std::vector<std::string>> rows;
    int disagreements = 0, failures = 0, done = 0;
    for (const std::string& name : levels) {
        Progress("levels", done++, static_cast<int>(levels.size()));
        // The search cannot fail, because each name was matched against `missions` above; that is
        // why the iterator is used without a check.
        const int mission = std::find_if(missions.begin(), missions.end(), [&](const auto& p) { return p.first == name; })->second;
        const std::string why = session->StartBattle(mission, o.hard ? MissionType::HARD : MissionType::NORMAL);
        if (!why.empty()) {
            std::fprintf(stderr, "tdbalance: %s: %s\n", name.c_str(), why.c_str());
            ++failures;
            continue;
        }
        for (int i = 0; i < 30; ++i) eng.Step(1.0f / 60.0f); // the level's start hands out the cards
        LevelAppraisalInput in;
        std::string problem;
        in.bases = Bases(problem);
        auto drivers = engine::FindObjectsOfType<SpawnManager>();
        engine::GameObject* builderObject = engine::GameObject::Find("Builder");
        auto* builder = builderObject ? builderObject->GetComponent<TowerCreator>() : nullptr;
        // The recorded input is loaded last in the chain, so it is read only when the battle has
        // its bases, a wave driver and a builder. The battle is left before the loop goes on to
        // the next level.
        if (!problem.empty() || drivers.empty() || !builder || RecordedInput(eng.System<engine::Content>(), name, in)) {
            std::fprintf(stderr, "tdbalance: %s: %s\n", name.c_str(),
                         !problem.empty() ? problem.c_str() : "the battle has no wave driver or no builder");
            ++failures;
            session->LeaveBattle();
            continue;
        }
        // Lists each basis once even if several cards share it. The layout is then chosen from
        // towers that PlayLayout can find a card for.
        for (const auto& p : builder->prototypeList)
            if (p && p->MyBasis && std::find(in.towerNames.begin(), in.towerNames.end(), p->MyBasis->Name) == in.towerNames.end())
                in.towerNames.push_back(p->MyBasis->Name);
        in.waves = drivers.front()->WaveList;
        // An energy given on the command line wins, then the battle's own start energy, then 90.
        in.startEnergy = o.energy >= 0 ? o.energy : DataHolder::Link ? DataHolder::Link->StartEnergy : 90;
        in.precision = o.precision;
        in.aoeCoefficient = o.aoe;
        const LevelAppraisal a = AppraiseLevel(in);
        if (!a.problems.empty()) {
            PrintProblems(name, a);
            ++failures;
            continue;
        }
        std::vector<DropArea*> spots = engine::FindObjectsOfType<DropArea>();
        std::vector<tdbalance::LayoutTower> layout;
        for (size_t t = 0; t < a.layout.size(); ++t) {
            const auto& placed = a.layout[t];
            // `Position` is an index into the spots in scene order, the same order in which the
            // recording stored them.
            if (placed.Position < 0 || placed.Position >= static_cast<int>(spots.size())) continue;
            tdbalance::LayoutTower lt;
            lt.spot = spots[static_cast<size_t>(placed.Position)]->transform()->position();
            lt.basis = placed.towerLevelingStats.name;
            // `t` remains the index in `a.layout` even after a tower was skipped, because
            // `towerEnergy` uses that numbering. A wave without an entry for the tower gets 0;
            // PlayLayout still builds the tower then but does not level it up for that wave.
            for (const auto& w : a.waves) lt.energyPerWave.push_back(t < w.towerEnergy.size() ? w.towerEnergy[t] : 0);
            layout.push_back(lt);
        }
        // The units' health factor as the wave driver takes it: the hard mode's is the mission's.
        const Mission* asset = DataAssetDatabase::GetMissionbyLevelS(mission);
        const float factor = o.hard && asset ? asset->DifficultyFactor : 1;
        const int waves = static_cast<int>(a.waves.size());
        // The number of waves sizes the result's vector, which the rows below index by wave number
        // - 1.
        const tdbalance::LayoutBattleResult real = tdbalance::PlayLayout(eng, layout, waves, o.limit);
        for (const auto& p : real.problems) std::fprintf(stderr, "tdbalance: %s: %s\n", name.c_str(), p.c_str());
        // A battle cut off by the limit counts as a failure for the exit status, yet its waves
        // still appear in the rows with what was counted so far.
        if (!real.finished) {
            std::fprintf(stderr, "tdbalance: %s: the battle did not end within %g s\n", name.c_str(), o.limit);
            ++failures;
        }
        for (const auto& w : a.waves) {
            const tdbalance::WaveOutcome& out = real.waves[static_cast<size_t>(w.wave - 1)];
            const bool hold = PredictsHold(w.result, factor);
            // Agreement means "holds" with no soul taken or "leaks" with at least one. A wave
            // predicted to leak that takes nothing is a disagreement as well. Souls carried out by
            // the exit are shown but do not enter the comparison.
            const bool agree = hold == (out.taken == 0);
            if (!agree) ++disagreements;
            rows.push_back({name, std::to_string(w.wave), Num(factor), Num(w.result.difficulty),
                            BattleEmulation::StatusName(w.result.status), hold ? "holds" : "leaks",
                            std::to_string(out.taken), std::to_string(out.lost), agree ? "yes" : "no"});
        }
        std::fprintf(stderr, "tdbalance: %s: %s after %.0f s, %d of %d souls kept, %d stars; %d towers built, %d levels up\n",
                     name.c_str(), real.finished ? "ended" : "unfinished", real.seconds, real.soulsKept, real.maxSouls,
                     real.stars, real.built, real.levelUps);
        if (real.finished) session->LeaveBattle();
    }
    Progress("levels", done, static_cast<int>(levels.size()));
    // The session goes first, since its data folder is deleted on the next line.
    session.reset();
    fs::remove_all(dataDir);
    PrintRows(o.format,
              {"level", "wave", "health_factor", "difficulty", "status", "emulated", "souls_taken", "souls_lost", "agree"},
              rows, {false, true, true, true, false, false, true, true, false});
    std::fprintf(stderr, "tdbalance: %d of %zu waves disagree\n", disagreements, rows.size());
    // Disagreements are a finding and not an error, so only levels that could not be compared
    // properly make the exit status non-zero.
    return failures ? 1 : 0;
}

// The readings of a test scene's recorders and probes after a headless run.
int Probe(const Options& o) {
    Game g(o.content);
    auto loaded = g.eng.System<engine::SceneManager>().LoadSceneNow(o.level);
    if (!loaded.ok()) return Fail("cannot load the scene " + o.level + ": " + loaded.message());
    const float dt = 0.02f;
    // The added half rounds to the nearest step; 10 s at 0.02 s should be 500 steps, and plain
    // truncation could give 499 if the quotient came out just below.
    const int steps = static_cast<int>(o.seconds / dt + 0.5f);
    for (int i = 1; i <= steps; ++i) {
        g.eng.Step(dt);
        // Reports once per 50 steps, which is one second of game time, and at the last step so
        // that the bar is completed.
        if (i % 50 == 0 || i == steps) Progress("running", i, steps);
    }
    std::vector<std::vector<std::string>> rows;
    auto row = [&](const engine::Component* c, const char* probe, const std::string& reading) {
        rows.push_back({c->gameObject()->name, probe, reading});
    };
    for (auto* c : engine::FindObjectsOfType<DistanceCalculator>()) row(c, "DistanceCalculator", "distance=" + Num(c->Distance));
    for (auto* c : engine::FindObjectsOfType<TestTower>()) {
        std::string r;
        // Shows the number of recorded crossings for each basis, not intervals: a unit that
        // entered and left a range once gives 2.
        for (const auto& [name, list] : c->times) r += (r.empty() ? "" : " ") + name + "=" + std::to_string(list.size());
        row(c, "TestTower", r.empty() ? "no crossings" : r);
    }
    for (auto* c : engine::FindObjectsOfType<UnitForTesting>())
        row(c, "UnitForTesting", "samples=" + std::to_string(UnitForTesting::MapedPositions.size()));
    for (auto* c : engine::FindObjectsOfType<TestNavigationCharacter>()) {
        const engine::Vector3 p = c->transform()->position();
        // The coordinates are separated by a semicolon because the CSV output joins cells with
        // plain commas, and a comma here would split the cell.
        row(c, "TestNavigationCharacter", "turns=" + std::to_string(c->turns) + " at=" + Num(p.x) + ";" + Num(p.z));
    }
    for (auto* c : engine::FindObjectsOfType<PlayerLookTestScript>()) {
        const engine::Vector3 p = c->transform()->position();
        row(c, "PlayerLookTestScript", "at=" + Num(p.x) + ";" + Num(p.z));
    }
    for (auto* c : engine::FindObjectsOfType<TDTestPresenter>()) row(c, "TDTestPresenter", "hp=" + std::to_string(c->hp));
    for (auto* c : engine::FindObjectsOfType<TackeDamageVisualScript>())
        row(c, "TackeDamageVisualScript", "hits=" + std::to_string(c->hits));
    for (auto* c : engine::FindObjectsOfType<WaveWinner>()) row(c, "WaveWinner", "wave=" + std::to_string(c->wave));
    for (auto* c : engine::FindObjectsOfType<StatsExtractor>())
        row(c, "StatsExtractor", std::string("object=") + (c->MyObject ? c->MyObject->name : "none"));
    // A scene without any reading is treated as a mistake in the scene name, with a message
    // instead of an empty table.
    if (rows.empty()) return Fail(o.level + ": the scene has no recorders or probes");
    PrintRows(o.format, {"object", "probe", "reading"}, rows, {false, false, false});
    return 0;
}

} // namespace

// Parses and checks the whole command line before any engine is created, then runs one command and
// returns its exit status: 0 for success, 1 for bad data, 2 for bad usage.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options o;
    o.command = args[0];
    size_t i = 1;
    if (o.command == "record" || o.command == "appraise" || o.command == "probe") {
        // A word starting with "--" is taken for a flag, so `record --speed 3` is reported as
        // lacking its level. `compare` instead gathers names up to the first flag, and may have
        // none.
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) return Usage(o.command + " needs a LEVEL");
        o.level = args[1];
        i = 2;
    } else if (o.command == "compare") {
        while (i < args.size() && args[i].rfind("--", 0) != 0) o.levels.push_back(args[i++]);
    } else if (o.command != "stats") {
        return Usage("unknown command \"" + o.command + "\"");
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The flags without a value must be handled before the lookahead below, which takes the
        // next argument as a value.
        if (a == "--log") {
            o.log = true;
            continue;
        }
        // With any other command `--hard` falls through to the flags with values and is rejected
        // there.
        if (a == "--hard" && o.command == "compare") {
            o.hard = true;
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
            // The fraction is cut off, so 120.7 becomes 120. Negative input was refused above,
            // which leaves -1 free to mean "not given".
            o.energy = static_cast<int>(e);
        } else if (a == "--precision" || a == "--speed" || a == "--aoe" || a == "--seconds" ||
                   a == "--limit") {
            float f = 0;
            // Only `--aoe` may be 0. A zero speed, for one, would leave Record's walk without any
            // distance per step, and its loop would never end.
            if (!ParseFloat(v, f) || (a != "--aoe" && !(f > 0)) || f < 0) return Usage(a + " needs a positive number");
            (a == "--precision" ? o.precision : a == "--speed" ? o.speed : a == "--seconds" ? o.seconds
             : a == "--limit" ? o.limit : o.aoe) = f;
        } else {
            return Usage("unknown flag " + a);
        }
    }
    std::error_code missing;
    // The overload with an error code returns false for a path that cannot be examined, where the
    // plain one would throw.
    if (!fs::is_directory(o.content, missing)) return Fail("the content folder '" + o.content + "' does not exist");
    // The tools' own log lines (mostly at error level) are shown only when asked for.
    engine::Log::SetQuiet(!o.log);
    engine::Log::SetEchoInfo(o.log);
    // Both registrations come before any command, because the commands load scenes and assets made
    // of these types.
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    if (o.command == "stats") return Stats(o);
    if (o.command == "record") return Record(o);
    if (o.command == "probe") return Probe(o);
    if (o.command == "compare") return Compare(o, o.levels);
    // Only `appraise` is left at this point, as unknown commands were turned away during parsing.
    return Appraise(o);
}
