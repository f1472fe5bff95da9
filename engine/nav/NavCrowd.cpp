/*
 * Turns agents' destination requests into polygon routes over the navigation mesh and feeds those
 * routes to DetourCrowd in legs. A request stores a target and marks it pending; Plan searches the
 * polygons, Adopt takes over the result, and Refill loads the crowd's corridor up to the next link
 * or the length limit. Attach has to supply a mesh and a crowd before agents can be placed, and it
 * turns existing routes back into requests when the mesh changes. Corners and remaining distance
 * are computed on demand and cached per agent; Dirty drops that cache, and Touch renews the stamp
 * by which callers notice that answers may have changed.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFlags.h"
#include "engine/nav/NavMeshLinks.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/util/Log.h"

namespace engine {

using namespace navcrowd;

NavCrowd::NavCrowd(NavMeshSystem& system) : system_(system) {}

// dtFreeCrowd accepts null, so a crowd that was never attached needs no check.
NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

// Counts occupied slots, including agents that have not found a place on the mesh.
int NavCrowd::agentCount() const {
    int n = 0;
    for (const Agent& a : agents_) n += a.used ? 1 : 0;
    return n;
}

// Call after anything that moves the agent or alters its route; otherwise Corners keeps serving
// the old corners and distance.
void NavCrowd::Dirty(Agent& a) {
    a.cornersValid = false;
    Touch();
}

namespace {
std::atomic<uint64_t> g_lastRouteStamp{0}; // process-wide: no two crowds hand out the same stamp
}

// Cached corners are dropped for all agents, so the next ask is answered in the newly chosen mode
// and not from results of the other one.
void NavCrowd::SetReuseCorners(bool on) {
    reuseCorners_ = on;
    for (Agent& a : agents_) a.cornersValid = false;
    Touch();
}

// fetch_add returns the value before the addition, so the first stamp handed out is 1 and 0 stays
// free for routeStamp's "mesh is dirty" answer. Relaxed order is enough because only uniqueness
// matters; no other data is published through the counter.
void NavCrowd::Touch() { stamp_ = g_lastRouteStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// The dirty test comes first, so a mesh waiting for a rebuild answers 0 without Prepare being
// called. The stamp is read after Prepare, so changes made by it are already counted.
uint64_t NavCrowd::routeStamp(bool prepare) {
    if (system_.isDirty()) return 0;
    if (prepare) system_.Prepare();
    return stamp_;
}

// Returns the crowd filter slot for an area mask, creating it on first use. Bits outside kAreaBits
// are dropped before the comparison, so masks that differ only there share a slot. The position in
// filterMasks_ is the filter index in the crowd, so entries must not be removed or reordered while
// the crowd lives.
int NavCrowd::FilterFor(int areaMask) {
    const int mask = areaMask & navflags::kAreaBits;
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == mask) return static_cast<int>(i);
    // With all slots taken, the agent steers with slot 0, which Attach fills with AllAreas. Route
    // planning builds its filter from the agent's own mask and does not depend on this slot.
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    const int index = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(mask);
    dtQueryFilter* f = crowd_->getEditableFilter(index);
    f->setIncludeFlags(static_cast<unsigned short>(mask));
    // The crowd steers over walkable polygons only; links are this layer's.
    f->setExcludeFlags(navflags::kDisabled | navflags::kLink);
    return index;
}

// Works before a crowd exists: the value is kept and Attach applies it again to each new crowd.
// The parameters go into set 0, the one ParamsOf selects for agents.
void NavCrowd::SetPredictionTime(float seconds) {
    Touch();
    predictionTime_ = seconds;
    if (!crowd_) return;
    dtObstacleAvoidanceParams p;
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    // Keeps the horizon above zero, since the sampling divides by it: a request of 0 becomes 0.01
    // seconds.
    p.horizTime = std::max(seconds, 0.01f);
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
    crowd_->setObstacleAvoidanceParams(0, &p);
}

// Replaces the crowd together with the mesh it was built on. Polygon refs, crowd indices and
// filter slots belong to the old pair, so they are all cleared before the new data is taken. With
// null data the agents stay registered but unplaced, and their requests wait.
void NavCrowd::Attach(NavMeshData* data) {
    Touch();
    for (Agent& a : agents_) {
        if (!a.used) continue;
        // A route cannot outlive its polygons, so it is reduced to its destination and planned
        // again on the new mesh.
        if (a.hasPath || a.pathPending) {
            a.requested = a.hasPath ? a.destination : a.requested;
            a.pathPending = true;
        }
        a.hasPath = false;
        a.route.clear();
        a.onLink = false;
        a.crowdIndex = -1; // the old crowd goes with its mesh
        Dirty(a);
    }
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    agentArray_ = nullptr;
    filterMasks_.clear();
    slotOfCrowdIndex_.clear();
    placed_.clear();
    limitReported_ = false;
    data_ = data;
    if (!data_) return;

    const NavMeshSettings& s = data_->settings;
    crowd_ = dtAllocCrowd();
    // Detour's placement box reaches two radii sideways, so half the query extent gives it the
    // same reach as MapPoint. With extents of 2 and an agent radius of 0.5 the result is max(0.5,
    // 1) = 1, and the box reaches 2. Too small a value would let addAgent miss mesh that MapPoint
    // had found.
    const float placementRadius = std::max(s.agentRadius, 0.5f * std::max(s.queryExtents.x, s.queryExtents.z));
    if (!crowd_ || !crowd_->init(s.maxAgents, placementRadius, data_->navMesh)) {
        Log::Error("NavMesh: could not set up the agent crowd");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // DetourCrowd allocates its agents as one array; checked, so that a library that did not
    // is still served through its getter.
    dtCrowdAgent* first = crowd_->getEditableAgent(0);
    // At relies on pointer arithmetic, so the last agent must lie exactly maxAgents - 1 elements
    // after the first; for 128 agents, index 127 must be first + 127.
    if (first && crowd_->getEditableAgent(s.maxAgents - 1) == first + (s.maxAgents - 1)) agentArray_ = first;
    SetPredictionTime(predictionTime_);
    // Registered first so that it gets index 0, the slot FilterFor falls back on.
    FilterFor(NavArea::AllAreas);
    slotOfCrowdIndex_.assign(static_cast<size_t>(s.maxAgents), -1);
    seenVersion_ = system_.meshVersion();
    // Placement comes last because Place needs the filters, the slot table and the agent array set
    // up above.
    for (Agent& a : agents_)
        if (a.used && a.owner) Place(a, a.owner->transform()->position() - Vector3::up() * a.owner->baseOffset, true);
}

// Finds the nearest polygon allowed by the area mask. On failure ref is 0 and onMesh is left
// untouched. `reach` scales the box in x and z but not in height, so a wider search does not also
// look further up or down.
bool NavCrowd::MapPoint(const Vector3& p, int areaMask, uint32_t& ref, Vector3& onMesh, float reach) const {
    ref = 0;
    if (!data_) return false;
    const dtQueryFilter filter = navflags::PlanFilter(areaMask);
    const Vector3& e = data_->settings.queryExtents;
    const float pos[3] = {p.x, p.y, p.z}, ext[3] = {e.x * reach, e.y, e.z * reach};
    float nearest[3];
    const dtPolyRef r = navflags::FindNearest(*data_->query, pos, ext, filter, nearest);
    if (!r) return false;
    ref = r;
    onMesh = FromF(nearest);
    return true;
}

// Adds the agent to the crowd and snaps its transform to the mesh. The stored route fields are not
// touched, so a request made before placement survives. Expects an agent that is not placed yet;
// false leaves it unplaced.
bool NavCrowd::Place(Agent& a, const Vector3& near, bool report) {
    if (!crowd_) return false;
    NavMeshAgent& o = *a.owner;
    uint32_t ref = 0;
    Vector3 q;
    // A base offset set before the first placement has not lifted the object yet.
    const Vector3 lifted = near + Vector3::up() * o.baseOffset;
    // For an object at height 0 with a base offset of 1, the first search looks around -1 and the
    // second around 0, the object's real height. Once placed, the transform is lifted by the
    // offset, so later positions less the offset lie on the mesh.
    if (!MapPoint(near, o.areaMask, ref, q) && (o.baseOffset == 0.0f || !MapPoint(lifted, o.areaMask, ref, q))) {
        if (report && !a.placeReported)
            Log::Warning("NavMeshAgent '", o.gameObject()->name, "': no navigation mesh near (", near.x, ", ", near.y,
                         ", ", near.z, "); the agent is not on the mesh");
        // One warning per agent until a placement succeeds, since placement can be tried again and
        // again.
        a.placeReported = true;
        return false;
    }
    float pos[3];
    ToF(q, pos);
    const dtCrowdAgentParams params = ParamsOf(o, o.speed, false, FilterFor(o.areaMask));
    const int idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        // Reported once for the whole crowd, not per agent; Attach clears the flag.
        if (!limitReported_)
            Log::Error("NavMeshAgent '", o.gameObject()->name, "': the agent limit (", data_->settings.maxAgents,
                       ") is reached; the agent is not on the mesh");
        limitReported_ = true;
        return false;
    }
    // addAgent hands out an index even when its own search finds no polygon. Such an agent would
    // hold a crowd slot without being able to move, so it is given back.
    if (crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(idx);
        return false;
    }
    a.crowdIndex = idx;
    slotOfCrowdIndex_[static_cast<size_t>(idx)] = a.slot;
    // Inserting at the lower bound keeps placed_ ascending, which the binary search in Unplace
    // depends on.
    placed_.insert(std::lower_bound(placed_.begin(), placed_.end(), idx), idx);
    a.placeReported = false;
    Transform& t = *o.transform();
    t.SetPosition(q + Vector3::up() * o.baseOffset);
    // Read back from the transform rather than computed, so a later comparison is against the
    // value the transform really holds.
    a.written = t.position();
    a.prevPos = q;
    Dirty(a);
    return true;
}

// Takes the agent out of the crowd but keeps its slot. Harmless for an agent that is not placed,
// apart from the cleared link and caches. The index must leave both lookup tables, because the
// crowd may give it to another agent.
void NavCrowd::Unplace(Agent& a) {
    if (crowd_ && a.crowdIndex >= 0) {
        crowd_->removeAgent(a.crowdIndex);
        slotOfCrowdIndex_[static_cast<size_t>(a.crowdIndex)] = -1;
        const auto at = std::lower_bound(placed_.begin(), placed_.end(), a.crowdIndex);
        if (at != placed_.end() && *at == a.crowdIndex) placed_.erase(at);
    }
    a.crowdIndex = -1;
    a.onLink = false;
    a.link = OffMeshLinkData();
    Dirty(a);
}

// Takes the lowest free slot and returns it as the agent's handle. Growing agents_ may move its
// elements, so no Agent pointer or reference may be held across this call.
int NavCrowd::Add(NavMeshAgent& agent) {
    Touch();
    size_t slot = 0;
    while (slot < agents_.size() && agents_[slot].used) ++slot;
    if (slot == agents_.size()) agents_.emplace_back();
    Agent& a = agents_[slot];
    // A reused slot starts from a clean state, so nothing of its earlier owner's route carries
    // over.
    a = Agent();
    a.used = true;
    a.slot = static_cast<int>(slot);
    a.owner = Ref<NavMeshAgent>(&agent);
    // Without a current mesh (none yet, or a scene still loading its sources) it is placed once one is built.
    if (crowd_ && !system_.isDirty()) Place(a, agent.transform()->position() - Vector3::up() * agent.baseOffset, true);
    return a.slot;
}

void NavCrowd::Remove(int slot) {
    Touch();
    Agent* a = Get(slot);
    if (!a) return;
    // Must precede the reset, which would otherwise wipe the crowd index and leave the agent
    // occupying the crowd.
    Unplace(*a);
    *a = Agent();
}

// --- routes ------------------------------------------------------------------

bool NavCrowd::EnsureStart(Agent& a) {
    // Makes sure the agent stands on a polygon that still exists before a route is started from
    // it. Crossing a link, it stands on none, so the check is skipped. False means it has no place
    // in the crowd, possibly because this call has just removed it.
    dtCrowdAgent* ag = Crowd(a);
    if (!ag) return false;
    if (a.onLink || data_->navMesh->isValidPolyRef(ag->corridor.getFirstPoly())) return true;
    // Its polygon was rebuilt under it, or carved away: it goes to the nearest mesh left.
    uint32_t ref = 0;
    Vector3 q;
    // The search is four times wider than usual, so with an extent of 2 it reaches 8 sideways; a
    // carved hole can be larger than the normal box.
    if (!MapPoint(FromF(ag->npos), a.owner->areaMask, ref, q, 4.0f)) {
        Unplace(a);
        return false;
    }
    ToF(q, ag->npos);
    // Corridor and position must agree, so both are set to the same new point, and the wall
    // segments gathered around the old place are dropped.
    ag->corridor.reset(ref, ag->npos);
    ag->boundary.reset();
    if (a.hasPath) {
        a.requested = a.destination;
        a.pathPending = true;
    }
    return true;
}

// Searches a route from the agent's polygon to the requested point and adopts it, complete or
// partial. The pending mark is cleared first, so a request that fails is not tried again unless
// someone renews it. An unreachable target also drops the old route.
bool NavCrowd::Plan(Agent& a) {
    a.pathPending = false;
    if (!EnsureStart(a)) return false;
    dtCrowdAgent* ag = Crowd(a);
    NavMeshAgent& o = *a.owner;
    uint32_t destRef = 0;
    Vector3 dest;
    if (!MapPoint(a.requested, o.areaMask, destRef, dest)) {
        Log::Warning("NavMeshAgent '", o.gameObject()->name, "': destination (", a.requested.x, ", ", a.requested.y,
                     ", ", a.requested.z, ") is not on the navigation mesh");
        ResetPath(a.slot);
        return false;
    }
    const dtQueryFilter filter = navflags::PlanFilter(o.areaMask);
    float start[3], end[3];
    dtVcopy(start, ag->npos);
    ToF(dest, end);
    std::vector<uint32_t> polys(kMaxRoute);
    int n = 0;
    // When the target cannot be reached, findPath still succeeds with a route to the polygon
    // closest to it; it is told apart below by its last polygon.
    data_->query->findPath(ag->corridor.getFirstPoly(), destRef, start, end, &filter, polys.data(), &n, kMaxRoute);
    if (n <= 0) {
        ResetPath(a.slot);
        return false;
    }
    polys.resize(static_cast<size_t>(n));
    const bool complete = polys.back() == destRef;
    Vector3 finish = dest;
    if (!complete) {
        float closest[3];
        // A partial route ends at the point of its last polygon nearest to the destination, so the
        // agent comes as close as that polygon allows.
        if (dtStatusSucceed(data_->query->closestPointOnPoly(polys.back(), end, closest, nullptr))) finish = FromF(closest);
    }
    // The point on the mesh, not the raw request; re-planning later starts from this one.
    a.destination = dest;
    return Adopt(a, polys, finish, complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
}

// Makes a polygon list the agent's current route. Its first polygon must be the one the agent
// stands on, because the corridor is restarted there with the agent's present position.
bool NavCrowd::Adopt(Agent& a, const std::vector<uint32_t>& polys, const Vector3& end, NavMeshPathStatus status) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || polys.empty()) return false;
    a.route = polys;
    a.pathEnd = end;
    a.status = status;
    a.hasPath = true;
    a.pathPending = false;
    // Corridor and cursor are set as a pair: the corridor's last polygon must be route[cursor -
    // 1], or Refill takes the leg for one the crowd changed and plans again.
    ag->corridor.reset(a.route[0], ag->npos);
    a.cursor = 1;
    Refill(a, true);
    Dirty(a);
    return true;
}

// Moves polygons from the route into the crowd's corridor and aims the crowd at the end of that
// leg. For a route A, B, L, C with L a link, Adopt leaves the corridor at A and the cursor at 1; B
// is appended, the cursor stops at 2 on L, and the target becomes L's entry point. C follows once
// the link is behind the agent.
void NavCrowd::Refill(Agent& a, bool force) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || a.onLink || !a.hasPath) return;
    const dtNavMesh& nav = *data_->navMesh;
    // Nothing to do when the whole route is handed over, when the leg ends at a link, or while
    // more than 64 polygons remain. At 64 with a long route ahead, 191 are added to reach 255.
    if (!force && (a.cursor >= a.route.size() || IsLinkPoly(nav, a.route[a.cursor]) ||
                   ag->corridor.getPathCount() > kRefillBelow))
        return;
    if (a.cursor > 0 && ag->corridor.getLastPoly() != a.route[a.cursor - 1]) {
        // The crowd re-planned this leg on its own: plan the whole route again.
        a.requested = a.destination;
        Plan(a);
        return;
    }
    // Starts from what is left of the corridor, so polygons already walked are not put back.
    std::vector<dtPolyRef> buf(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
    while (a.cursor < a.route.size() && !IsLinkPoly(nav, a.route[a.cursor]) && static_cast<int>(buf.size()) < kMaxCorridor)
        buf.push_back(a.route[a.cursor++]);
    for (dtPolyRef ref : buf) {
        if (!nav.isValidPolyRef(ref)) { // rebuilt since the route was planned
            a.requested = a.destination;
            Plan(a);
            return;
        }
    }

    float target[3];
    if (a.cursor >= a.route.size()) {
        ToF(a.pathEnd, target);
    } else if (IsLinkPoly(nav, a.route[a.cursor])) {
        float endPos[3];
        // The end points are ordered by the polygon the agent comes from, so target receives the
        // near end whichever way the link is crossed. If the lookup fails, the agent is aimed at
        // its own position and stays put.
        if (dtStatusFailed(nav.getOffMeshConnectionPolyEndPoints(buf.back(), a.route[a.cursor], target, endPos)))
            dtVcopy(target, ag->npos);
    } else {
        // A leg cut for length ends at the centre of its last polygon.
        const dtMeshTile* tile = nullptr;
        // The loop above has confirmed that buf.back() exists, so poly is set. The centre is the
        // mean of its corners: (0,0,0), (4,0,0) and (2,0,6) give (2,0,2).
        const dtPoly* poly = nullptr;
        nav.getTileAndPolyByRef(buf.back(), &tile, &poly);
        dtVset(target, 0, 0, 0);
        for (int i = 0; i < poly->vertCount; ++i) dtVadd(target, target, &tile->verts[poly->verts[i] * 3]);
        dtVscale(target, target, 1.0f / static_cast<float>(poly->vertCount));
    }
    ag->corridor.setCorridor(target, buf.data(), static_cast<int>(buf.size()));
    // The target fields are written directly instead of through requestMoveTarget, which would
    // make the crowd search a path of its own. VALID with no replan and no queue entry tells it
    // that the corridor is already final.
    ag->targetRef = buf.back();
    dtVcopy(ag->targetPos, target);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->partial = false;
    ag->boundary.reset();
    // Recomputed at once so that the corners match the new leg before the crowd's next update.
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                            data_->query, crowd_->getFilter(ag->params.queryFilterType));
    Dirty(a);
}

// Tells whether the route can be kept after the mesh changed. The corridor is tested with the
// crowd's walking filter, the rest with the planning filter, because links lie ahead there and the
// walking filter excludes them. On a link the corridor is skipped and the test starts after that
// link.
bool NavCrowd::RouteStillValid(Agent& a) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag) return false;
    // A partial route may have become complete.
    if (a.status != NavMeshPathStatus::PathComplete) return false;
    const dtQueryFilter* walk = crowd_->getFilter(ag->params.queryFilterType);
    const dtQueryFilter plan = navflags::PlanFilter(a.owner->areaMask);
    if (!a.onLink)
        for (int i = 0; i < ag->corridor.getPathCount(); ++i)
            if (!data_->query->isValidPolyRef(ag->corridor.getPath()[i], walk)) return false;
    for (size_t i = a.onLink ? a.linkIndex + 1 : a.cursor; i < a.route.size(); ++i)
        if (!data_->query->isValidPolyRef(a.route[i], &plan)) return false;
    return true;
}

// --- the agent API ---------------------------------------------------------------

bool NavCrowd::SetDestination(int slot, const Vector3& target) {
    Touch();
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    NavMeshAgent& o = *a->owner;
    if (a->crowdIndex < 0) Place(*a, o.transform()->position() - Vector3::up() * o.baseOffset, true);
    if (a->crowdIndex < 0) {
        Log::Warning("NavMeshAgent '", o.gameObject()->name, "': SetDestination needs the agent on a navigation mesh");
        return false;
    }
    uint32_t ref = 0;
    Vector3 q;
    if (!MapPoint(target, o.areaMask, ref, q)) {
        Log::Warning("NavMeshAgent '", o.gameObject()->name, "': destination (", target.x, ", ", target.y, ", ", target.z,
                     ") is not on the navigation mesh");
        return false;
    }
    // The raw target is stored, not the mapped point, so it is mapped again on whatever mesh
    // exists when the route is planned.
    a->requested = target;
    a->pathPending = true;
    Dirty(*a);
    return true;
}

bool NavCrowd::CalculatePath(int slot, const Vector3& target, NavMeshPath& path) {
    Touch();
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    const NavMeshAgent& o = *a->owner;
    const dtCrowdAgent* ag = Crowd(*a);
    // A placed agent starts from its crowd position, which may be ahead of its transform; an
    // unplaced one from the transform less the base offset. The agent's own route is not changed.
    const Vector3 from = ag ? FromF(ag->npos) : o.transform()->position() - Vector3::up() * o.baseOffset;
    return system_.CalculatePath(from, target, o.areaMask, path);
}

bool NavCrowd::SetPath(int slot, const NavMeshPath& path) {
    Touch();
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    NavMeshAgent& o = *a->owner;
    if (a->crowdIndex < 0) Place(*a, o.transform()->position() - Vector3::up() * o.baseOffset, true);
    dtCrowdAgent* ag = Crowd(*a);
    // An unusable path also clears the route the agent had.
    if (!ag || path.status_ == NavMeshPathStatus::PathInvalid || path.polygons_.empty() || path.corners_.empty()) {
        ResetPath(slot);
        return false;
    }
    if (a->onLink) {
        // Taken up when the agent lands.
        a->requested = path.target_;
        a->pathPending = true;
        return true;
    }
    const dtQueryFilter plan = navflags::PlanFilter(o.areaMask);
    const auto& polys = path.polygons_;
    // Polygons before the agent's own are cut off: with a path A, B, C and the agent on B, the
    // route becomes B, C. The remaining ones are then checked against the agent's mask.
    const auto at = std::find(polys.begin(), polys.end(), ag->corridor.getFirstPoly());
    bool usable = at != polys.end();
    for (auto it = at; usable && it != polys.end(); ++it) usable = data_->query->isValidPolyRef(*it, &plan);
    a->destination = path.target_;
    a->requested = path.target_;
    if (usable) return Adopt(*a, std::vector<uint32_t>(at, polys.end()), path.corners_.back(), path.status_);
    // Stale, starting elsewhere, or over areas outside the agent's mask: planned again with the mask.
    return Plan(*a);
}

// Drops both the route and any pending request. While a link is being crossed, the crowd's move
// target is left alone.
void NavCrowd::ResetPath(int slot) {
    Touch();
    Agent* a = Get(slot);
    if (!a) return;
    a->hasPath = false;
    a->pathPending = false;
    a->route.clear();
    a->cursor = 0;
    a->status = NavMeshPathStatus::PathInvalid;
    if (crowd_ && a->crowdIndex >= 0 && !a->onLink) crowd_->resetMoveTarget(a->crowdIndex);
    Dirty(*a);
}

bool NavCrowd::Warp(int slot, const Vector3& position) {
    Touch();
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    NavMeshAgent& o = *a->owner;
    uint32_t ref = 0;
    Vector3 q;
    // Tested before anything is changed, so a failed warp leaves route and position as they were.
    if (!MapPoint(position, o.areaMask, ref, q)) {
        Log::Warning("NavMeshAgent '", o.gameObject()->name, "': Warp to (", position.x, ", ", position.y, ", ",
                     position.z, ") finds no navigation mesh; the agent stays");
        return false;
    }
    ResetPath(slot);
    if (a->crowdIndex < 0) return Place(*a, q, true);
    dtCrowdAgent* ag = Crowd(*a);
    a->onLink = false;
    a->link = OffMeshLinkData();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // Repeated because ResetPath skips this call for an agent that was on a link.
    crowd_->resetMoveTarget(a->crowdIndex);
    ToF(q, ag->npos);
    ag->corridor.reset(ref, ag->npos);
    ag->boundary.reset();
    // All three velocities are cleared, or the agent would drift from its new place with the old
    // motion.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    a->prevPos = q;
    Transform& t = *o.transform();
    t.SetPosition(q + Vector3::up() * o.baseOffset);
    a->written = t.position();
    return true;
}

void NavCrowd::CompleteOffMeshLink(int slot) {
    Touch();
    // The transform lands at the next navigation update, so a caller can still turn it toward nextPosition.
    system_.Prepare();
    if (Agent* a = Get(slot)) LeaveLink(*a);
}

void NavCrowd::SetNextPosition(int slot, const Vector3& position) {
    Touch();
    system_.Prepare();
    Agent* a = Get(slot);
    if (!a || a->onLink || !EnsureStart(*a)) return;
    dtCrowdAgent* ag = Crowd(*a);
    float p[3];
    ToF(position - Vector3::up() * a->owner->baseOffset, p);
    // The move slides along the walkable surface and stops at its edges, so the agent may end
    // short of the given position; the corridor's own result is taken as the truth. The transform
    // is not written here.
    ag->corridor.movePosition(p, data_->query, crowd_->getFilter(ag->params.queryFilterType));
    dtVcopy(ag->npos, ag->corridor.getPos());
    Dirty(*a);
}

bool NavCrowd::hasPath(int slot) const {
    const Agent* a = Get(slot);
    return a && a->hasPath;
}
bool NavCrowd::pathPending(int slot) const {
    const Agent* a = Get(slot);
    return a && a->pathPending;
}
NavMeshPathStatus NavCrowd::pathStatus(int slot) const {
    const Agent* a = Get(slot);
    // A status counts only while there is a route, so a first request still being planned reports
    // PathInvalid.
    return a && a->hasPath ? a->status : NavMeshPathStatus::PathInvalid;
}
Vector3 NavCrowd::destination(int slot) const {
    const Agent* a = Get(slot);
    if (!a) return {};
    // A pending request answers with the raw target; once planned, the answer becomes the point on
    // the mesh. With neither, the agent's own position is returned.
    if (a->pathPending) return a->requested;
    return a->hasPath ? a->destination : nextPosition(slot);
}
bool NavCrowd::isOnNavMesh(int slot) const {
    const Agent* a = Get(slot);
    const dtCrowdAgent* ag = a ? Crowd(*a) : nullptr;
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}
bool NavCrowd::isOnOffMeshLink(int slot) const {
    const Agent* a = Get(slot);
    return a && a->onLink;
}
OffMeshLinkData NavCrowd::currentOffMeshLinkData(int slot) const {
    const Agent* a = Get(slot);
    return a && a->onLink ? a->link : OffMeshLinkData();
}
Vector3 NavCrowd::velocity(int slot) const {
    const Agent* a = Get(slot);
    const dtCrowdAgent* ag = a ? Crowd(*a) : nullptr;
    return ag ? VelocityOf(*a, *ag) : Vector3();
}
// The crowd does not drive an agent on a link, so its velocity is derived here: from (0,0,0) to
// (4,0,0) at speed 3 it is (3,0,0). It is zero when the agent is stopped or the crossing is left
// to the caller.
Vector3 NavCrowd::VelocityOf(const Agent& a, const dtCrowdAgent& ag) const {
    if (a.onLink) {
        if (!a.owner->autoTraverseOffMeshLink || a.owner->isStopped) return {};
        return (a.link.endPos - a.link.startPos).normalized() * std::max(a.owner->speed, 0.0f);
    }
    return FromF(ag.vel);
}
Vector3 NavCrowd::nextPosition(int slot) const {
    const Agent* a = Get(slot);
    if (!a) return {};
    const dtCrowdAgent* ag = Crowd(*a);
    if (!ag) return a->owner->transform()->position();
    return FromF(ag->npos) + Vector3::up() * a->owner->baseOffset;
}

// Fills the cached corners and the distance along them. The cache is marked valid up front, so a
// failed attempt is remembered too, with an infinite distance, until Dirty clears it.
void NavCrowd::Corners(Agent& a) {
    if (a.cornersValid) return;
    a.cornersValid = true;
    a.corners.clear();
    a.remaining = Mathf::Infinity;
    dtCrowdAgent* ag = Crowd(a);
    // While a new route is pending the agent still walks the old one: that is the route to report.
    if (!ag || !a.hasPath) return;
    std::vector<dtPolyRef>& polys = cornerPolys_;
    float start[3];
    dtVcopy(start, ag->npos);
    if (a.onLink) {
        // On a link the corners begin at the agent and the search starts at the link's far end, so
        // the distance includes the rest of the crossing.
        a.corners.push_back(FromF(ag->npos));
        ToF(a.link.endPos, start);
        polys.assign(a.route.begin() + static_cast<std::ptrdiff_t>(a.linkIndex + 1), a.route.end());
    } else {
        // The corridor holds the part already handed to the crowd and the route from the cursor on
        // the part still to come; joined, they are the whole way ahead.
        polys.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
        polys.insert(polys.end(), a.route.begin() + static_cast<std::ptrdiff_t>(std::min(a.cursor, a.route.size())),
                     a.route.end());
    }
    if (polys.empty()) {
        a.corners.push_back(FromF(start));
    } else {
        float end[3];
        ToF(a.pathEnd, end);
        a.straight.SetReuse(reuseCorners_);
        if (a.straight.Find(*data_->query, system_.meshVersion(), start, end, polys.data(), static_cast<int>(polys.size()),
                            a.corners) == 0)
            return; // a stale route: the distance is not known until it is planned again
    }
    float sum = 0.0f;
    // Corners (0,0,0), (3,0,0) and (3,0,4) add up to 7; a single corner gives 0.
    for (size_t i = 1; i < a.corners.size(); ++i) sum += Vector3::Distance(a.corners[i - 1], a.corners[i]);
    a.remaining = sum;
}

// The polygon list starts with the agent's current one, which is what SetPath looks for when the
// path is handed back. On a link it starts with the polygon after it.
NavMeshPath NavCrowd::path(int slot) {
    NavMeshPath p;
    system_.Prepare();
    Agent* a = Get(slot);
    if (!a || !a->hasPath) return p;
    Corners(*a);
    p.corners_ = a->corners;
    p.status_ = a->status;
    p.target_ = a->destination;
    if (const dtCrowdAgent* ag = Crowd(*a); ag && !a->onLink) {
        p.polygons_.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
        p.polygons_.insert(p.polygons_.end(), a->route.begin() + static_cast<std::ptrdiff_t>(std::min(a->cursor, a->route.size())),
                           a->route.end());
    } else {
        p.polygons_.assign(a->route.begin() + static_cast<std::ptrdiff_t>(a->linkIndex + 1), a->route.end());
    }
    return p;
}

// Infinity means unknown: no such agent, no route, or a route that has gone stale. While a new
// request is pending, the old route is measured.
float NavCrowd::remainingDistance(int slot) {
    system_.Prepare();
    Agent* a = Get(slot);
    if (!a) return Mathf::Infinity;
    Corners(*a);
    return a->remaining;
}

NavMeshRouteState NavCrowd::routeState(int slot) {
    NavMeshRouteState s;
    const Agent* a = Get(slot);
    const dtCrowdAgent* ag = a ? Crowd(*a) : nullptr;
    s.onNavMesh = ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
    if (!s.onNavMesh) return s;
    s.pending = a->pathPending;
    // The distance is left at its default while a request is pending, since it would describe the
    // route about to be replaced.
    if (!s.pending) s.remaining = remainingDistance(slot);
    return s;
}

} // namespace engine
