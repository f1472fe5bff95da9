/*
 * Owns the navigation mesh and decides when it is rebuilt, carved and queried. Changes to sources
 * or settings only set a dirty flag; Prepare, which the queries and the frame step go through,
 * rebuilds if needed and then applies pending obstacle changes. Links, carver and crowd work on
 * the mesh through a borrowed pointer, so they are detached before it is destroyed and attached
 * again after a build. A version counter rises whenever polygons or links may have changed, which
 * tells holders of polygon references to look again.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCarver.h"
#include "engine/nav/NavMeshFlags.h"
#include "engine/nav/NavMeshLinks.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

Vector3 FromF(const float* f) { return Vector3(f[0], f[1], f[2]); }

// The polygon nearest to a point by true distance (Detour's own nearest favours polygons right below).
class NearestPolygon : public dtPolyQuery {
public:
    // Keeps the pointer and not a copy, so the centre must outlive the query.
    NearestPolygon(const dtNavMeshQuery& q, const float* center) : query_(q), center_(center) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
            const float d = dtVdistSqr(center_, closest);
            // Strictly smaller, so of two polygons equally near the first one visited wins.
            // Starting from infinity lets the first measured polygon in.
            if (d < bestDist) {
                bestDist = d;
                best = refs[i];
                dtVcopy(point, closest);
            }
        }
    }
    dtPolyRef best = 0;
    float bestDist = INFINITY;
    float point[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& query_;
    const float* center_;
};

} // namespace

NavMeshSystem::NavMeshSystem(Engine& engine)
    : engine_(engine),
      links_(std::make_unique<NavMeshLinks>()),
      carver_(std::make_unique<NavMeshCarver>()),
      crowd_(std::make_unique<NavCrowd>(*this)) {}

NavMeshSystem::~NavMeshSystem() {
    // The tile cache calls into the links while it lives; it goes first.
    crowd_.reset();
    // The carver goes before the mesh data it was attached to; the links are destroyed later, with
    // the members.
    carver_.reset();
    data_.reset();
}

void NavMeshSystem::Tweens() {
    // With no sources left there is nothing to build, so the frame step drops the mesh itself
    // rather than run a build that yields none.
    if (dirty_ && sources_.empty()) {
        // A scene without sources (a menu after a battle): the old mesh goes quietly; a query would say why.
        if (data_) {
            crowd_->Attach(nullptr);
            carver_->Attach(nullptr);
            links_->Attach(nullptr);
            data_.reset();
            ++version_;
        }
        // The dirty flag stays set here, so a source added later, or a query, still leads to a
        // rebuild. The crowd is not stepped.
        return;
    }
    if (dirty_ || data_) Prepare();
    crowd_->Step(engine_.time().deltaTime);
}

void NavMeshSystem::SetSettings(const NavMeshSettings& settings) {
    settings_ = settings;
    MarkDirty();
}

void NavMeshSystem::MarkDirty() { dirty_ = true; }

// Rebuilds even when nothing is dirty, unlike Prepare.
bool NavMeshSystem::Build() {
    Rebuild();
    return data_ != nullptr;
}

void NavMeshSystem::Rebuild() {
    // A call that comes back in during a build, for example through a query, returns at once
    // instead of destroying the mesh being built.
    if (building_) return;
    building_ = true;
    // Cleared before the work, so a change marked during the build is kept for the next one. It
    // also means a build that yields no mesh is not repeated on every query, only after the next
    // MarkDirty.
    dirty_ = false;
    crowd_->Attach(nullptr);
    carver_->Attach(nullptr);
    links_->Attach(nullptr);
    data_.reset();

    NavMeshGeometry geometry;
    // Drops references whose source no longer exists, so the loop below can dereference each one.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Ref<NavMeshSource>& s) { return !s; }),
                   sources_.end());
    for (const Ref<NavMeshSource>& s : sources_) s->AppendTo(geometry);
    const NavMeshSettings checked = NavMeshBuilder::Checked(settings_);
    // Must come before the build, which is given the links as the step that processes its tiles.
    links_->SetSettings(checked);
    data_ = NavMeshBuilder::Build(checked, geometry, links_.get());
    if (data_) {
        links_->Attach(data_.get());
        carver_->Attach(data_.get());
        // Runs after the carver is attached, so far links are joined to the tiles as that step
        // leaves them.
        links_->Sweep();
    }
    // Raised even when no mesh results, because the old polygons are gone either way.
    ++version_;
    crowd_->Attach(data_.get());
    building_ = false;
}

bool NavMeshSystem::Prepare() {
    if (dirty_) Rebuild();
    if (!data_) return false;
    // Transforms are read before flushing, so an obstacle moved earlier in this frame is carved at
    // its new place.
    carver_->SyncTransforms();
    if (carver_->Flush()) AfterCarve();
    return true;
}

void NavMeshSystem::AfterCarve() {
    links_->Sweep();
    // Rebuilt tiles invalidate polygon references just as a full build does.
    ++version_;
}

int NavMeshSystem::tileCount() const {
    if (!data_) return 0;
    int n = 0;
    const dtNavMesh* nav = data_->navMesh;
    // Detour keeps a fixed array of tile slots; a slot without a header is empty.
    for (int i = 0; i < nav->getMaxTiles(); ++i)
        if (nav->getTile(i)->header) ++n;
    return n;
}

int NavMeshSystem::carvedPieceCount() const { return carver_->pieceCount(); }

bool NavMeshSystem::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit();
    // The negated comparison also refuses NaN.
    if (!(maxDistance >= 0.0f)) {
        Log::Error("NavMesh.SamplePosition: maxDistance ", maxDistance, " is not a distance");
        return false;
    }
    if (!Prepare()) return false;
    const dtQueryFilter filter = navflags::PlanFilter(areaMask);
    const float center[3] = {point.x, point.y, point.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    NearestPolygon nearest(*data_->query, center);
    data_->query->queryPolygons(center, ext, &filter, &nearest);
    // The search box is a cube, so it reaches past the distance at its corners. With maxDistance
    // 2, a point offset by (2, 2, 0) is in the box but about 2.83 away, and is turned down here.
    if (!nearest.best || std::sqrt(nearest.bestDist) > maxDistance || !data_->query->isValidPolyRef(nearest.best, &filter)) {
        // A miss is an answer, not a fault: kept out of the warnings.
        Log::Info("NavMesh.SamplePosition: no mesh within ", maxDistance, " of (", point.x, ", ", point.y, ", ", point.z,
                  ")");
        return false;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    data_->navMesh->getTileAndPolyByRef(nearest.best, &tile, &poly);
    Vector3 normal = Vector3::up();
    // A normal needs three vertices; an off-mesh link polygon has two and would keep the up
    // vector.
    if (poly->vertCount >= 3) {
        const float* a = &tile->verts[poly->verts[0] * 3];
        const float* b = &tile->verts[poly->verts[1] * 3];
        const float* c = &tile->verts[poly->verts[2] * 3];
        float e0[3], e1[3], n[3];
        dtVsub(e0, b, a);
        dtVsub(e1, c, a);
        dtVcross(n, e0, e1);
        const Vector3 nv = FromF(n).normalized();
        // A zero or NaN result from a degenerate triangle fails the test and leaves the normal up.
        // A normal that points down is flipped, so callers get one facing upward whatever the
        // winding.
        if (nv.sqrMagnitude() > 0.5f) normal = nv.y < 0.0f ? -nv : nv;
    }
    hit.position = FromF(nearest.point);
    hit.normal = normal;
    hit.distance = std::sqrt(nearest.bestDist);
    hit.mask = navflags::ForArea(navflags::AreaOfDetour(poly->getArea()));
    hit.hit = true;
    hit.polygon = nearest.best;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    // Reset first and filled only at the end, so every failure leaves an empty path with status
    // PathInvalid.
    path = NavMeshPath();
    if (!Prepare()) {
        Log::Warning("NavMesh.CalculatePath: there is no navigation mesh");
        return false;
    }
    const dtQueryFilter filter = navflags::PlanFilter(areaMask);
    const Vector3& e = data_->settings.queryExtents;
    const float ext[3] = {e.x, e.y, e.z};
    const float start[3] = {from.x, from.y, from.z}, target[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    startRef = navflags::FindNearest(*data_->query, start, ext, filter, startPos);
    endRef = navflags::FindNearest(*data_->query, target, ext, filter, endPos);
    if (!startRef || !endRef) {
        // When both ends are off the mesh, the start is the one reported.
        const Vector3& p = startRef ? to : from;
        Log::Warning("NavMesh.CalculatePath: the ", startRef ? "end" : "start", " (", p.x, ", ", p.y, ", ", p.z,
                     ") is not on the navigation mesh");
        return false;
    }
    // Lets the uint32_t scratch vector be passed to Detour as polygon references.
    static_assert(sizeof(dtPolyRef) == sizeof(uint32_t));
    std::vector<dtPolyRef>& polys = routeScratch_;
    if (polys.size() < 4096) polys.resize(4096);
    int n = 0;
    // If the target can't be reached, Detour returns the route to the polygon it got nearest to. A
    // route of more than 4096 polygons is cut off. Both end outside the target's polygon and so
    // count as partial.
    data_->query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &n, 4096);
    if (n <= 0) return false;
    // Complete only when the route ends in the target's own polygon.
    const bool complete = polys[static_cast<size_t>(n - 1)] == endRef;
    float finish[3];
    dtVcopy(finish, endPos);
    // A partial route ends at the point of its last polygon closest to the target.
    if (!complete) data_->query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], endPos, finish, nullptr);
    // Room for the corners: a route of 3 polygons allows 10, which is 30 floats.
    const int max = n * 2 + 4;
    std::vector<float>& verts = cornerScratch_;
    if (verts.size() < static_cast<size_t>(max) * 3) verts.resize(static_cast<size_t>(max) * 3);
    int count = 0;
    if (dtStatusFailed(data_->query->findStraightPath(startPos, finish, polys.data(), n, verts.data(), nullptr, nullptr,
                                                      &count, max, 0)) ||
        count == 0)
        return false;
    path.corners_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) path.corners_.push_back(FromF(&verts[static_cast<size_t>(i) * 3]));
    path.status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    // The scratch buffer is longer than the route, so only its first n entries are copied.
    path.polygons_.assign(polys.begin(), polys.begin() + n);
    // Keeps the target as mapped to the mesh, which on a partial path differs from the last
    // corner.
    path.target_ = FromF(endPos);
    return true;
}

void NavMeshSystem::SetAvoidancePredictionTime(float seconds) {
    predictionTime_ = seconds;
    crowd_->SetPredictionTime(seconds);
}

std::vector<NavMeshPolygon> NavMeshSystem::DebugPolygons() {
    std::vector<NavMeshPolygon> out;
    if (!Prepare()) return out;
    const dtNavMesh* nav = data_->navMesh;
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav->getTile(t);
        if (!tile->header) continue;
        const dtPolyRef base = nav->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            NavMeshPolygon poly;
            for (int v = 0; v < p.vertCount; ++v) poly.vertices.push_back(FromF(&tile->verts[p.verts[v] * 3]));
            poly.area = navflags::AreaOfDetour(p.getArea());
            poly.offMeshLink = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
            poly.enabled = !(p.flags & navflags::kDisabled);
            // A Detour reference holds the polygon index in its lowest bits, so it can be merged
            // into the tile's base reference.
            poly.polygon = base | static_cast<dtPolyRef>(i);
            out.push_back(std::move(poly));
        }
    }
    return out;
}

void NavMeshSystem::AddSource(NavMeshSource& source) {
    sources_.push_back(Ref<NavMeshSource>(&source));
    MarkDirty();
}

void NavMeshSystem::RemoveSource(NavMeshSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), Ref<NavMeshSource>(&source)), sources_.end());
    MarkDirty();
}

// Obstacles do not set the dirty flag: the carver takes the change, and Prepare flushes it without
// a full rebuild.
void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) { carver_->Add(obstacle); }
void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) { carver_->Remove(obstacle); }
void NavMeshSystem::ObstacleChanged(NavMeshObstacle& obstacle) { carver_->Changed(obstacle); }

void NavMeshSystem::AddLink(OffMeshLink& link) {
    links_->Add(link);
    // Without a mesh no route can be affected, and the next build raises the version anyway.
    if (data_) ++version_;
}

void NavMeshSystem::RemoveLink(OffMeshLink& link) {
    links_->Remove(link);
    if (data_) ++version_;
}

void NavMeshSystem::LinkActivationChanged(OffMeshLink& link) {
    links_->SetActivated(link);
    if (data_) ++version_;
}

} // namespace engine
