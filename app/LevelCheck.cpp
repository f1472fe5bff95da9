/*
 * Builds a scene inside a world batch, runs a series of checks over its objects and returns each
 * finding as text. CheckLevel reads the document first and goes on only for a scene that uses the
 * battle template; the checks run only when building it gave no problem. The passes of Checker
 * append to one shared list. The walk graph pass has to come first, because it leaves behind the
 * start, core and exit nodes and the flag that the activator pass needs before it can trace
 * routes.
 */
#include "app/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "core/DataHolder.h"
#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "level/CoreView.h"
#include "level/EnemyWatcher.h"
#include "level/PathBlocker.h"
#include "level/PathPoint.h"
#include "level/SpawnManager.h"
#include "level/SpawnerUnitActivator.h"
#include "level/TeleportSwitcher.h"
#include "level/TowerCreatorView.h"
#include "level/UnitPoolSpawner.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// How far the unit pool may stand from the walkable ground: the wave driver
// looks for its spawn point within this radius.
constexpr float kPoolReach = 3.0f;
// The number of slots that the prototype list and the card list must each have, with none left
// empty.
constexpr int kCards = 9;

// A rectangle in world units on the ground plane. Height plays no part in either test, and a point
// on the edge counts as inside.
struct Box2 {
    float minX, maxX, minZ, maxZ;
    bool Contains(const Vector3& p) const { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
    // Whether the segment a-b touches the rectangle (slab test on the ground plane).
    bool Touches(const Vector3& a, const Vector3& b) const {
        // The stretch of the segment not yet ruled out, as fractions of its length: 0 is a, 1 is
        // b. Each axis can only narrow it.
        float t0 = 0, t1 = 1;
        const float d[2] = {b.x - a.x, b.z - a.z};
        const float o[2] = {a.x, a.z};
        const float lo[2] = {minX, minZ}, hi[2] = {maxX, maxZ};
        for (int i = 0; i < 2; ++i) {
            // With no movement along this axis a division would give infinity or NaN. The whole
            // segment then has one coordinate here, which either lies between the two edges or
            // rules out a touch.
            if (std::fabs(d[i]) < 1e-6f) {
                if (o[i] < lo[i] || o[i] > hi[i]) return false;
                continue;
            }
            // Fractions at which the segment meets the two edges. Going from x 0 to 10 past edges
            // 4 and 6 gives 0.4 and 0.6; going from 10 to 0 gives 0.6 and 0.4, which the swap puts
            // in order.
            float ta = (lo[i] - o[i]) / d[i], tb = (hi[i] - o[i]) / d[i];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            // The segment leaves one axis's range before it enters the other's. With x inside from
            // 0.4 to 0.6 and z from 0.7 to 0.9, t0 becomes 0.7 and t1 stays 0.6, so there is no
            // touch. Equal values mean a corner is grazed, which counts.
            if (t0 > t1) return false;
        }
        return true;
    }
};

// A box collider's world rectangle on the ground plane (objects are not turned about the up axis).
Box2 WorldRect(const engine::BoxCollider& box) {
    const engine::Transform& t = *box.transform();
    const Vector3 c = t.TransformPoint(box.center);
    const Vector3 s = t.lossyScale();
    // The absolute value keeps the half sizes positive under a mirrored (negative) scale;
    // otherwise the minimum and maximum would change places and Contains would refuse every point.
    const float hx = std::fabs(box.size.x * s.x) / 2, hz = std::fabs(box.size.z * s.z) / 2;
    return {c.x - hx, c.x + hx, c.z - hz, c.z + hz};
}

// Serves one run over one built scene. It holds references to the world and the scene, so both
// must outlive it, and Run moves the list of problems out, so a second run needs a new object.
class Checker {
public:
    Checker(std::string file, engine::World& world, const engine::Scene& scene)
        : file_(std::move(file)), world_(world), scene_(scene) {}

    std::vector<std::string> Run() {
        // Must stay first: it derives graphOk_ from the problem list being empty, so a finding of
        // another pass before it would switch off the route check.
        WalkGraph();
        Pool();
        Activator();
        Waves();
        Core();
        Cards();
        Teleports();
        Doors();
        return std::move(problems_);
    }

private:
    void Problem(const std::string& object, const std::string& field, const std::string& message) {
        problems_.push_back(engine::FormatProblem(file_, object, field, message));
    }
    // Adds the leading slash itself, so callers give the path without one.
    GameObject* Find(const std::string& path) const { return world_.Find("/" + path); }
    // Gathers the components of the built scene alone; objects of other scenes in the same world
    // are skipped. The cast also accepts classes derived from T.
    template <class T> std::vector<T*> All() const {
        std::vector<T*> out;
        world_.ForEachObject(
            [&](GameObject& go) {
                if (go.scene() != &scene_) return;
                for (const auto& c : go.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            },
            true);
        return out;
    }

    // Collects the nodes, demands exactly one of each of three kinds, then follows every link. If
    // the root is missing, the node pointers stay null and graphOk_ stays false, which later stops
    // the route check.
    void WalkGraph() {
        GameObject* root = Find("MainPathPoint");
        if (!root) {
            Problem("MainPathPoint", "", "a battle level needs its walk graph under \"MainPathPoint\"");
            return;
        }
        std::vector<PathPoint*> nodes;
        std::function<void(engine::Transform&)> collect = [&](engine::Transform& t) {
            // Descends through objects without a PathPoint too, so nodes may be grouped under
            // plain objects. A PathPoint on the root itself is not collected.
            for (engine::Transform* c : t.children()) {
                if (auto* p = c->gameObject()->GetComponent<PathPoint>()) nodes.push_back(p);
                collect(*c);
            }
        };
        collect(root->transform());
        // For quick membership tests below: a link may lead only to a node collected here.
        std::set<const PathPoint*> under(nodes.begin(), nodes.end());
        // Gives the single node of a kind, or null for none or several. Two start nodes thus leave
        // start_ null instead of one being picked by order.
        auto one = [&](PathPointType type, const char* name) -> PathPoint* {
            std::vector<PathPoint*> found;
            for (PathPoint* p : nodes)
                if (p->Type() == type) found.push_back(p);
            if (found.size() != 1)
                Problem("MainPathPoint", "PathPoint.type",
                        "needs exactly one " + std::string(name) + " node, found " + std::to_string(found.size()));
            return found.size() == 1 ? found[0] : nullptr;
        };
        start_ = one(PathPointType::START_POINT, "START_POINT");
        base_ = one(PathPointType::BASE_POINT, "BASE_POINT");
        finish_ = one(PathPointType::FINISH_POINT, "FINISH_POINT");
        for (PathPoint* p : nodes) {
            for (size_t i = 0; i < p->listMovePoints.size(); ++i) {
                PathPoint* next = p->listMovePoints[i].get();
                const std::string field = "PathPoint.listMovePoints[" + std::to_string(i) + "]";
                // The null test comes first because the other branch asks the target for its path.
                if (!next) Problem(p->gameObject()->HierarchyPath(), field, "a link to no node");
                else if (!under.count(next))
                    Problem(p->gameObject()->HierarchyPath(), field,
                            "links '" + next->gameObject()->HierarchyPath() + "', which is not under \"MainPathPoint\"");
            }
        }
        // An empty list here means that the three nodes were found and that every link stays
        // inside the graph.
        graphOk_ = problems_.empty();
    }

    // Tests the pool's position twice: its distance in space to the nearest walkable box, then its
    // place within the exit zone on the ground plane.
    void Pool() {
        GameObject* go = Find("UnitsPool");
        if (!go || !go->GetComponent<UnitPoolSpawner>()) {
            Problem("UnitsPool", "", "a battle level needs its unit pool \"UnitsPool\" with a UnitPoolSpawner");
            return;
        }
        const Vector3 p = go->transform().position();
        // Without any walkable box this stays infinite, so the pool is reported as too far away.
        float best = INFINITY;
        for (engine::NavMeshSource* src : All<engine::NavMeshSource>()) {
            const engine::Transform& t = *src->transform();
            const Vector3 s = t.lossyScale();
            for (const auto& b : src->boxes) {
                const Vector3 c = t.TransformPoint(b.center);
                // Half sizes take only the scale, so the box is measured as lying along the world
                // axes.
                const Vector3 h(std::fabs(b.size.x * s.x) / 2, std::fabs(b.size.y * s.y) / 2, std::fabs(b.size.z * s.z) / 2);
                // On each axis the distance is 0 within the box and otherwise the excess over the
                // half size. A pool 5 from the centre in x with half size 3, and 1.5 above the
                // top, gives 2, 1.5 and 0, so 2.5 in all, which is within reach.
                const float dx = std::max(0.0f, std::fabs(p.x - c.x) - h.x);
                const float dy = std::max(0.0f, std::fabs(p.y - c.y) - h.y);
                const float dz = std::max(0.0f, std::fabs(p.z - c.z) - h.z);
                best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        }
        if (best > kPoolReach) Problem("UnitsPool", "transform.localPosition", "farther than 3 from the walkable ground");
        // The first watcher found stands for the exit zone. None at all and one without a box give
        // the same problem.
        std::vector<EnemyWatcher*> exits = All<EnemyWatcher>();
        auto* zone = exits.empty() ? nullptr : exits[0]->gameObject()->GetComponent<engine::BoxCollider>();
        if (!zone) {
            Problem("ExitZone", "", "a battle level needs its exit zone: an EnemyWatcher with a BoxCollider");
            return;
        }
        if (!WorldRect(*zone).Contains(p))
            Problem("UnitsPool", "transform.localPosition", "outside the exit zone '" + zone->gameObject()->HierarchyPath() + "'");
    }

    // Every route of the walk graph from the start to the core and from the core to the exit enters the activator zone.
    void Activator() {
        std::vector<SpawnerUnitActivator*> zones = All<SpawnerUnitActivator>();
        if (zones.empty()) {
            Problem("Activator", "", "a battle level needs an activator zone (SpawnerUnitActivator)");
            return;
        }
        // A zone without a box adds no rectangle. If no zone has one, crosses is false for every
        // segment and the first complete route is reported.
        std::vector<Box2> rects;
        for (SpawnerUnitActivator* z : zones)
            if (auto* box = z->gameObject()->GetComponent<engine::BoxCollider>()) rects.push_back(WorldRect(*box));
        // Routes are traced only over a graph that passed its own check; for a broken one, the
        // problems already listed have to be solved first.
        if (!graphOk_ || !start_ || !base_ || !finish_) return;
        auto crosses = [&](const Vector3& a, const Vector3& b) {
            for (const Box2& r : rects)
                if (r.Touches(a, b)) return true;
            return false;
        };
        // Depth-first over simple routes; the graphs are small.
        std::vector<PathPoint*> route;
        // The nodes of the current route, which are not entered again. This keeps a loop in the
        // graph from recursing forever.
        std::set<PathPoint*> onRoute;
        // Shared by both walks: the first route that misses the zone ends the search, and one
        // found on the way to the core also skips the walk to the exit.
        bool reported = false;
        // Extends the route by one node and tries each link from there. At the goal it tests the
        // finished route instead and goes no further.
        std::function<void(PathPoint*, PathPoint*, const char*)> walk = [&](PathPoint* at, PathPoint* goal, const char* what) {
            if (reported) return;
            route.push_back(at);
            onRoute.insert(at);
            if (at == goal) {
                bool ok = false;
                // Looks at the segments between neighbouring nodes, so a zone lying between two
                // nodes counts even when neither stands in it. One crossing is enough.
                for (size_t i = 0; i + 1 < route.size() && !ok; ++i)
                    ok = crosses(route[i]->transform()->position(), route[i + 1]->transform()->position());
                if (!ok) {
                    std::string names;
                    for (PathPoint* p : route) names += (names.empty() ? "" : " > ") + p->gameObject()->name;
                    Problem(zones[0]->gameObject()->HierarchyPath(), "BoxCollider",
                            std::string("the route ") + what + " " + names + " does not cross the activator zone");
                    reported = true;
                }
            } else {
                for (auto& n : at->listMovePoints)
                    if (PathPoint* next = n.get(); next && !onRoute.count(next)) walk(next, goal, what);
            }
            // Undone on the way back so that other routes may use the node: after A > B > D, the
            // route A > C > D must be able to enter D again.
            onRoute.erase(at);
            route.pop_back();
        };
        walk(start_, base_, "to the core");
        walk(base_, finish_, "to the exit");
    }

    // SpawnItems and SpawnCount are read as parallel lists, where entry k of one belongs to entry
    // k of the other.
    void Waves() {
        std::vector<SpawnManager*> drivers = All<SpawnManager>();
        if (drivers.empty()) {
            Problem("Waves", "", "a battle level needs its wave driver (SpawnManager)");
            return;
        }
        for (SpawnManager* d : drivers) {
            const std::string path = d->gameObject()->HierarchyPath();
            if (d->WaveList.empty()) Problem(path, "SpawnManager.WaveList", "no waves");
            // Gathered over all waves of this driver, since repeatWave is one setting for the
            // whole list.
            bool click = false;
            for (size_t i = 0; i < d->WaveList.size(); ++i) {
                const auto& w = d->WaveList[i];
                const std::string field = "SpawnManager.WaveList[" + std::to_string(i) + "]";
                click = click || w.WaitClick;
                if (w.SpawnItems.empty()) Problem(path, field + ".SpawnItems", "a wave without units");
                if (w.SpawnCount.size() != w.SpawnItems.size())
                    Problem(path, field + ".SpawnCount",
                            std::to_string(w.SpawnCount.size()) + " counts for " + std::to_string(w.SpawnItems.size()) +
                                " units");
                // Each list is walked by its own length, so lists of different length, reported
                // just above, never lead to a read past the end.
                for (size_t k = 0; k < w.SpawnItems.size(); ++k)
                    if (!w.SpawnItems[k]) Problem(path, field + ".SpawnItems[" + std::to_string(k) + "]", "no unit");
                // Stricter than the field limits, which let a count of 0 through.
                for (size_t k = 0; k < w.SpawnCount.size(); ++k)
                    if (w.SpawnCount[k] <= 0)
                        Problem(path, field + ".SpawnCount[" + std::to_string(k) + "]", "a count below 1");
            }
            // A wave that waits for the player's send needs the send button to stay available.
            if (click && !d->repeatWave)
                Problem(path, "SpawnManager.repeatWave", "a wave waits for a click, so repeatWave must be true");
        }
    }

    // The three lists describe the same rings index by index. Comparing Radius with each of the
    // other two is enough, for then those two agree as well.
    void Core() {
        for (CoreView* v : All<CoreView>()) {
            if (v->Radius.size() != v->Height.size() || v->Radius.size() != v->LevelCountMax.size())
                Problem(v->gameObject()->HierarchyPath(), "CoreView",
                        "the ring arrays Radius, Height and LevelCountMax differ in length (" +
                            std::to_string(v->Radius.size()) + ", " + std::to_string(v->Height.size()) + ", " +
                            std::to_string(v->LevelCountMax.size()) + ")");
        }
    }

    void Cards() {
        for (DataHolder* d : All<DataHolder>()) {
            // Counts the filled slots. Length and count are both tested, because nine slots with
            // one left empty have the right length but only 8 prototypes.
            size_t set = std::count_if(d->prototypes.begin(), d->prototypes.end(), [](auto& p) { return bool(p); });
            if (d->prototypes.size() != kCards || set != kCards)
                Problem(d->gameObject()->HierarchyPath(), "DataHolder.prototypes",
                        "needs nine prototypes, has " + std::to_string(set));
        }
        for (TowerCreatorView* v : All<TowerCreatorView>()) {
            size_t set = std::count_if(v->towersViews.begin(), v->towersViews.end(), [](auto& p) { return bool(p); });
            if (v->towersViews.size() != kCards || set != kCards)
                Problem(v->gameObject()->HierarchyPath(), "TowerCreatorView.towersViews",
                        "needs nine cards, has " + std::to_string(set));
        }
    }

    void Teleports() {
        for (TeleportSwitcher* s : All<TeleportSwitcher>()) {
            // An empty list gives this one problem; the loop after it then has nothing to visit.
            if (s->teleports.empty()) Problem(s->gameObject()->HierarchyPath(), "TeleportSwitcher.teleports", "no teleports");
            for (size_t i = 0; i < s->teleports.size(); ++i)
                if (!s->teleports[i])
                    Problem(s->gameObject()->HierarchyPath(), "TeleportSwitcher.teleports[" + std::to_string(i) + "]",
                            "no teleport");
        }
    }

    // A door without a price could never be closed; GetCost reads the table unchecked.
    void Doors() {
        for (PathBlocker* d : All<PathBlocker>()) {
            const std::string path = d->gameObject()->HierarchyPath();
            if (d->costPerLift.empty()) Problem(path, "PathBlocker.costPerLift", "no prices");
            // A price of 0 is allowed; only negative ones are reported.
            for (size_t i = 0; i < d->costPerLift.size(); ++i)
                if (d->costPerLift[i] < 0)
                    Problem(path, "PathBlocker.costPerLift[" + std::to_string(i) + "]", "a price below 0");
        }
    }

    std::string file_;
    engine::World& world_;
    const engine::Scene& scene_;
    std::vector<std::string> problems_;
    // This and the next two stay null unless WalkGraph finds exactly one node of the kind.
    PathPoint* start_ = nullptr;
    PathPoint* base_ = nullptr;
    PathPoint* finish_ = nullptr;
    bool graphOk_ = false;
};

} // namespace

bool IsBattleLevel(const engine::Json& doc) {
    // A document without a list of objects is simply no battle level, not an error.
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) return false;
    for (const auto& o : *it)
        if (o.is_object() && o.value("template", std::string()) == kBattleTemplate) return true;
    return false;
}

std::vector<std::string> CheckLevel(engine::Content& content, const std::string& scene) {
    std::vector<std::string> problems;
    engine::Json doc;
    if (!content.ReadScene(scene, doc, problems)) return problems;
    // Any other scene ends here, read but not built, so the cost of building falls on battle
    // levels alone.
    if (!IsBattleLevel(doc)) return problems;
    engine::World& world = engine::World::Current();
    // No early return from here on: the scene must be unloaded and the batch closed whether or not
    // problems turn up.
    world.BeginBatch();
    engine::Scene* built = world.CreateScene(scene);
    problems = content.BuildScene(scene, doc, *built);
    // The checks look only at a scene that was built without a problem, so they need not cope with
    // half-loaded objects.
    if (problems.empty()) problems = Checker(content.ScenePath(scene), world, *built).Run();
    // Destroyed before the batch ends, so no object of it ever runs.
    world.UnloadScene(built);
    world.EndBatch();
    return problems;
}

} // namespace game
