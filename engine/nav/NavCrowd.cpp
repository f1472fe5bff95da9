#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFlags.h"
#include "engine/nav/NavMeshLinks.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr int kMaxRoute = 4096;      // polygons of a planned route; a longer one ends partial
constexpr int kMaxCorridor = 255;    // the crowd's corridors hold 256 polygons
constexpr int kRefillBelow = 64;     // a leg cut for length is extended before the agent nears its end
constexpr float kResolveFactor = 0.7f;

void ToF(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromF(const float* f) { return Vector3(f[0], f[1], f[2]); }

} // namespace

struct NavCrowd::Agent {
    Ref<NavMeshAgent> owner;
    bool used = false;
    int slot = -1;
    int crowdIndex = -1;
    bool placeReported = false;

    bool pathPending = false;
    Vector3 requested;
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vector3 destination;
    Vector3 pathEnd;                // where the route ends: the destination when complete
    std::vector<uint32_t> route;    // every polygon, links included
    size_t cursor = 0;              // first route polygon not yet in the crowd's corridor

    bool onLink = false;
    size_t linkIndex = 0;
    OffMeshLinkData link;
    float linkTravel = 0.0f;

    Vector3 prevPos;
    Vector3 written;                // transform position this layer wrote last

    bool cornersValid = false;
    std::vector<Vector3> corners;
    float remaining = Mathf::Infinity;
};

NavCrowd::NavCrowd(NavMeshSystem& system) : system_(system) {}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

NavCrowd::Agent* NavCrowd::Get(int slot) {
    if (slot < 0 || slot >= static_cast<int>(agents_.size()) || !agents_[static_cast<size_t>(slot)].used) return nullptr;
    return &agents_[static_cast<size_t>(slot)];
}
const NavCrowd::Agent* NavCrowd::Get(int slot) const { return const_cast<NavCrowd*>(this)->Get(slot); }

dtCrowdAgent* NavCrowd::Crowd(const Agent& a) const {
    return crowd_ && a.crowdIndex >= 0 ? crowd_->getEditableAgent(a.crowdIndex) : nullptr;
}

int NavCrowd::agentCount() const {
    int n = 0;
    for (const Agent& a : agents_) n += a.used ? 1 : 0;
    return n;
}

void NavCrowd::Dirty(Agent& a) { a.cornersValid = false; }

int NavCrowd::FilterFor(int areaMask) {
    const int mask = areaMask & navflags::kAreaBits;
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == mask) return static_cast<int>(i);
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    const int index = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(mask);
    dtQueryFilter* f = crowd_->getEditableFilter(index);
    f->setIncludeFlags(static_cast<unsigned short>(mask));
    // The crowd steers over walkable polygons only; links are this layer's.
    f->setExcludeFlags(navflags::kDisabled | navflags::kLink);
    return index;
}

void NavCrowd::SetPredictionTime(float seconds) {
    predictionTime_ = seconds;
    if (!crowd_) return;
    dtObstacleAvoidanceParams p;
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = std::max(seconds, 0.01f);
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
    crowd_->setObstacleAvoidanceParams(0, &p);
}

void NavCrowd::Attach(NavMeshData* data) {
    for (Agent& a : agents_) {
        if (!a.used) continue;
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
    filterMasks_.clear();
    slotOfCrowdIndex_.clear();
    limitReported_ = false;
    data_ = data;
    if (!data_) return;

    const NavMeshSettings& s = data_->settings;
    crowd_ = dtAllocCrowd();
    const float placementRadius = std::max(s.agentRadius, 0.5f * std::max(s.queryExtents.x, s.queryExtents.z));
    if (!crowd_ || !crowd_->init(s.maxAgents, placementRadius, data_->navMesh)) {
        Log::Error("NavMesh: could not set up the agent crowd");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    SetPredictionTime(predictionTime_);
    FilterFor(NavArea::AllAreas);
    slotOfCrowdIndex_.assign(static_cast<size_t>(s.maxAgents), -1);
    seenVersion_ = system_.meshVersion();
    for (Agent& a : agents_)
        if (a.used && a.owner) Place(a, a.owner->transform()->position() - Vector3::up() * a.owner->baseOffset, true);
}

bool NavCrowd::MapPoint(const Vector3& p, int areaMask, uint32_t& ref, Vector3& onMesh) const {
    ref = 0;
    if (!data_) return false;
    const dtQueryFilter filter = navflags::PlanFilter(areaMask);
    const Vector3& e = data_->settings.queryExtents;
    const float pos[3] = {p.x, p.y, p.z}, ext[3] = {e.x, e.y, e.z};
    float nearest[3];
    const dtPolyRef r = navflags::FindNearest(*data_->query, pos, ext, filter, nearest);
    if (!r) return false;
    ref = r;
    onMesh = FromF(nearest);
    return true;
}

static dtCrowdAgentParams ParamsOf(const NavMeshAgent& o, float speed, bool avoid, int filter) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(o.radius, 0.01f);
    p.height = std::max(o.height, 0.01f);
    p.maxAcceleration = std::max(o.acceleration, 0.0f);
    p.maxSpeed = std::max(speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(filter);
    p.separationWeight = 0.0f;
    return p;
}

bool NavCrowd::Place(Agent& a, const Vector3& near, bool report) {
    if (!crowd_) return false;
    NavMeshAgent& o = *a.owner;
    uint32_t ref = 0;
    Vector3 q;
    if (!MapPoint(near, o.areaMask, ref, q)) {
        if (report && !a.placeReported)
            Log::Warning("NavMeshAgent '", o.gameObject()->name, "': no navigation mesh near (", near.x, ", ", near.y,
                         ", ", near.z, "); the agent is not on the mesh");
        a.placeReported = true;
        return false;
    }
    float pos[3];
    ToF(q, pos);
    const dtCrowdAgentParams params = ParamsOf(o, o.speed, false, FilterFor(o.areaMask));
    const int idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        if (!limitReported_)
            Log::Error("NavMeshAgent '", o.gameObject()->name, "': the agent limit (", data_->settings.maxAgents,
                       ") is reached; the agent is not on the mesh");
        limitReported_ = true;
        return false;
    }
    if (crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(idx);
        return false;
    }
    a.crowdIndex = idx;
    slotOfCrowdIndex_[static_cast<size_t>(idx)] = a.slot;
    a.placeReported = false;
    Transform& t = *o.transform();
    t.SetPosition(q + Vector3::up() * o.baseOffset);
    a.written = t.position();
    a.prevPos = q;
    Dirty(a);
    return true;
}

void NavCrowd::Unplace(Agent& a) {
    if (crowd_ && a.crowdIndex >= 0) {
        crowd_->removeAgent(a.crowdIndex);
        slotOfCrowdIndex_[static_cast<size_t>(a.crowdIndex)] = -1;
    }
    a.crowdIndex = -1;
    a.onLink = false;
    a.link = OffMeshLinkData();
    Dirty(a);
}

int NavCrowd::Add(NavMeshAgent& agent) {
    size_t slot = 0;
    while (slot < agents_.size() && agents_[slot].used) ++slot;
    if (slot == agents_.size()) agents_.emplace_back();
    Agent& a = agents_[slot];
    a = Agent();
    a.used = true;
    a.slot = static_cast<int>(slot);
    a.owner = Ref<NavMeshAgent>(&agent);
    // Without a current mesh the agent is placed once one is built.
    if (crowd_) Place(a, agent.transform()->position() - Vector3::up() * agent.baseOffset, true);
    return a.slot;
}

void NavCrowd::Remove(int slot) {
    Agent* a = Get(slot);
    if (!a) return;
    Unplace(*a);
    *a = Agent();
}

// --- routes ------------------------------------------------------------------

static bool IsLinkPoly(const dtNavMesh& nav, uint32_t ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    return dtStatusSucceed(nav.getTileAndPolyByRef(ref, &tile, &poly)) &&
           poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
}

bool NavCrowd::Plan(Agent& a) {
    a.pathPending = false;
    dtCrowdAgent* ag = Crowd(a);
    if (!ag) return false;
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
        if (dtStatusSucceed(data_->query->closestPointOnPoly(polys.back(), end, closest, nullptr))) finish = FromF(closest);
    }
    a.destination = dest;
    return Adopt(a, polys, finish, complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
}

bool NavCrowd::Adopt(Agent& a, const std::vector<uint32_t>& polys, const Vector3& end, NavMeshPathStatus status) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || polys.empty()) return false;
    a.route = polys;
    a.pathEnd = end;
    a.status = status;
    a.hasPath = true;
    a.pathPending = false;
    ag->corridor.reset(a.route[0], ag->npos);
    a.cursor = 1;
    Refill(a, true);
    Dirty(a);
    return true;
}

void NavCrowd::Refill(Agent& a, bool force) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || a.onLink || !a.hasPath) return;
    const dtNavMesh& nav = *data_->navMesh;
    if (!force && (a.cursor >= a.route.size() || IsLinkPoly(nav, a.route[a.cursor]) ||
                   ag->corridor.getPathCount() > kRefillBelow))
        return;
    if (a.cursor > 0 && ag->corridor.getLastPoly() != a.route[a.cursor - 1]) {
        // The crowd re-planned this leg on its own: plan the whole route again.
        a.requested = a.destination;
        Plan(a);
        return;
    }
    std::vector<dtPolyRef> buf(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
    while (a.cursor < a.route.size() && !IsLinkPoly(nav, a.route[a.cursor]) && static_cast<int>(buf.size()) < kMaxCorridor)
        buf.push_back(a.route[a.cursor++]);

    float target[3];
    if (a.cursor >= a.route.size()) {
        ToF(a.pathEnd, target);
    } else if (IsLinkPoly(nav, a.route[a.cursor])) {
        float endPos[3];
        if (dtStatusFailed(nav.getOffMeshConnectionPolyEndPoints(buf.back(), a.route[a.cursor], target, endPos)))
            dtVcopy(target, ag->npos);
    } else {
        // A leg cut for length ends at the centre of its last polygon.
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        nav.getTileAndPolyByRef(buf.back(), &tile, &poly);
        dtVset(target, 0, 0, 0);
        for (int i = 0; i < poly->vertCount; ++i) dtVadd(target, target, &tile->verts[poly->verts[i] * 3]);
        dtVscale(target, target, 1.0f / static_cast<float>(poly->vertCount));
    }
    ag->corridor.setCorridor(target, buf.data(), static_cast<int>(buf.size()));
    ag->targetRef = buf.back();
    dtVcopy(ag->targetPos, target);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->partial = false;
    ag->boundary.reset();
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                            data_->query, crowd_->getFilter(ag->params.queryFilterType));
    Dirty(a);
}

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
    a->requested = target;
    a->pathPending = true;
    Dirty(*a);
    return true;
}

bool NavCrowd::CalculatePath(int slot, const Vector3& target, NavMeshPath& path) {
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    const NavMeshAgent& o = *a->owner;
    const dtCrowdAgent* ag = Crowd(*a);
    const Vector3 from = ag ? FromF(ag->npos) : o.transform()->position() - Vector3::up() * o.baseOffset;
    return system_.CalculatePath(from, target, o.areaMask, path);
}

bool NavCrowd::SetPath(int slot, const NavMeshPath& path) {
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    NavMeshAgent& o = *a->owner;
    if (a->crowdIndex < 0) Place(*a, o.transform()->position() - Vector3::up() * o.baseOffset, true);
    dtCrowdAgent* ag = Crowd(*a);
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
    const auto at = std::find(polys.begin(), polys.end(), ag->corridor.getFirstPoly());
    bool usable = at != polys.end();
    for (auto it = at; usable && it != polys.end(); ++it) usable = data_->query->isValidPolyRef(*it, &plan);
    a->destination = path.target_;
    a->requested = path.target_;
    if (usable) return Adopt(*a, std::vector<uint32_t>(at, polys.end()), path.corners_.back(), path.status_);
    // Stale, starting elsewhere, or over areas outside the agent's mask: planned again with the mask.
    return Plan(*a);
}

void NavCrowd::ResetPath(int slot) {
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
    Agent* a = Get(slot);
    if (!a) return false;
    system_.Prepare();
    NavMeshAgent& o = *a->owner;
    uint32_t ref = 0;
    Vector3 q;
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
    crowd_->resetMoveTarget(a->crowdIndex);
    ToF(q, ag->npos);
    ag->corridor.reset(ref, ag->npos);
    ag->boundary.reset();
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    a->prevPos = q;
    Transform& t = *o.transform();
    t.SetPosition(q + Vector3::up() * o.baseOffset);
    a->written = t.position();
    return true;
}

void NavCrowd::EnterLink(Agent& a) {
    dtCrowdAgent* ag = Crowd(a);
    const uint32_t linkRef = a.route[a.cursor];
    float s[3], e[3];
    if (dtStatusFailed(data_->navMesh->getOffMeshConnectionPolyEndPoints(ag->corridor.getLastPoly(), linkRef, s, e))) {
        a.requested = a.destination;
        a.pathPending = true;
        return;
    }
    a.onLink = true;
    a.linkIndex = a.cursor;
    a.linkTravel = 0.0f;
    a.link.valid = true;
    a.link.activated = system_.links().IsOpen(linkRef);
    a.link.startPos = FromF(s);
    a.link.endPos = FromF(e);
    a.link.offMeshLink = system_.links().OwnerOfPolygon(linkRef);
    ag->state = DT_CROWDAGENT_STATE_OFFMESH; // the crowd leaves it alone; neighbours still avoid it
    dtVcopy(ag->npos, s);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->ncorners = 0;
    ag->nneis = 0;
    Dirty(a);
}

void NavCrowd::LeaveLink(Agent& a) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || !a.onLink) return;
    const Vector3 end = a.link.endPos;
    a.onLink = false;
    a.link = OffMeshLinkData();
    uint32_t landing = 0;
    Vector3 q = end;
    const size_t next = a.linkIndex + 1;
    if (a.hasPath && next < a.route.size() && data_->navMesh->isValidPolyRef(a.route[next])) {
        landing = a.route[next];
    } else if (!MapPoint(end, a.owner->areaMask, landing, q)) {
        Unplace(a);
        return;
    }
    ToF(q, ag->npos);
    ag->corridor.reset(landing, ag->npos);
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVset(ag->vel, 0, 0, 0);
    a.prevPos = q;
    if (a.hasPath && landing == (next < a.route.size() ? a.route[next] : 0)) {
        a.cursor = next + 1;
        Refill(a, true);
    } else if (a.hasPath || a.pathPending) {
        a.requested = a.hasPath ? a.destination : a.requested;
        a.pathPending = true;
    } else {
        crowd_->resetMoveTarget(a.crowdIndex);
    }
    Dirty(a);
}

void NavCrowd::CompleteOffMeshLink(int slot) {
    // The transform lands at the next navigation update, so a caller can still turn it toward nextPosition.
    if (Agent* a = Get(slot)) LeaveLink(*a);
}

void NavCrowd::SetNextPosition(int slot, const Vector3& position) {
    Agent* a = Get(slot);
    dtCrowdAgent* ag = a ? Crowd(*a) : nullptr;
    if (!ag || a->onLink) return;
    float p[3];
    ToF(position - Vector3::up() * a->owner->baseOffset, p);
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
    return a && a->hasPath ? a->status : NavMeshPathStatus::PathInvalid;
}
Vector3 NavCrowd::destination(int slot) const {
    const Agent* a = Get(slot);
    if (!a) return {};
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
    if (!ag) return {};
    if (a->onLink) {
        if (!a->owner->autoTraverseOffMeshLink || a->owner->isStopped) return {};
        return (a->link.endPos - a->link.startPos).normalized() * std::max(a->owner->speed, 0.0f);
    }
    return FromF(ag->vel);
}
Vector3 NavCrowd::nextPosition(int slot) const {
    const Agent* a = Get(slot);
    if (!a) return {};
    const dtCrowdAgent* ag = Crowd(*a);
    if (!ag) return a->owner->transform()->position();
    return FromF(ag->npos) + Vector3::up() * a->owner->baseOffset;
}

void NavCrowd::Corners(Agent& a) {
    if (a.cornersValid) return;
    a.cornersValid = true;
    a.corners.clear();
    a.remaining = Mathf::Infinity;
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || !a.hasPath || a.pathPending) return;
    std::vector<dtPolyRef> polys;
    float start[3];
    dtVcopy(start, ag->npos);
    if (a.onLink) {
        a.corners.push_back(FromF(ag->npos));
        ToF(a.link.endPos, start);
        polys.assign(a.route.begin() + static_cast<std::ptrdiff_t>(a.linkIndex + 1), a.route.end());
    } else {
        polys.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
        polys.insert(polys.end(), a.route.begin() + static_cast<std::ptrdiff_t>(std::min(a.cursor, a.route.size())),
                     a.route.end());
    }
    if (polys.empty()) {
        a.corners.push_back(FromF(start));
    } else {
        float end[3];
        ToF(a.pathEnd, end);
        const int max = static_cast<int>(polys.size()) * 2 + 4;
        std::vector<float> verts(static_cast<size_t>(max) * 3);
        int count = 0;
        data_->query->findStraightPath(start, end, polys.data(), static_cast<int>(polys.size()), verts.data(), nullptr,
                                       nullptr, &count, max, 0);
        for (int i = 0; i < count; ++i) a.corners.push_back(FromF(&verts[static_cast<size_t>(i) * 3]));
    }
    float sum = 0.0f;
    for (size_t i = 1; i < a.corners.size(); ++i) sum += Vector3::Distance(a.corners[i - 1], a.corners[i]);
    a.remaining = sum;
}

NavMeshPath NavCrowd::path(int slot) {
    NavMeshPath p;
    Agent* a = Get(slot);
    if (!a || !a->hasPath || a->pathPending) return p;
    Corners(*a);
    p.corners_ = a->corners;
    p.status_ = a->status;
    p.target_ = a->destination;
    p.meshVersion_ = system_.meshVersion();
    if (const dtCrowdAgent* ag = Crowd(*a); ag && !a->onLink) {
        p.polygons_.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
        p.polygons_.insert(p.polygons_.end(), a->route.begin() + static_cast<std::ptrdiff_t>(std::min(a->cursor, a->route.size())),
                           a->route.end());
    } else {
        p.polygons_.assign(a->route.begin() + static_cast<std::ptrdiff_t>(a->linkIndex + 1), a->route.end());
    }
    return p;
}

float NavCrowd::remainingDistance(int slot) {
    Agent* a = Get(slot);
    if (!a) return Mathf::Infinity;
    Corners(*a);
    return a->remaining;
}

// --- the frame -------------------------------------------------------------------

float NavCrowd::FinalDistanceEstimate(const Agent& a) const {
    const dtCrowdAgent* ag = Crowd(a);
    if (ag->ncorners == 0) return std::sqrt(dtVdist2DSqr(ag->npos, ag->corridor.getTarget()));
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return Mathf::Infinity;
    float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return d;
}

void NavCrowd::PrepareParams(Agent& a, float /*dt*/) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag || a.onLink) return;
    const NavMeshAgent& o = *a.owner;
    float speed = std::max(o.speed, 0.0f);
    if (a.hasPath && a.cursor >= a.route.size()) {
        const float d = FinalDistanceEstimate(a);
        if (d <= o.stoppingDistance) speed = 0.0f;
        else if (o.autoBraking && o.acceleration > 0.0f)
            speed = std::min(speed, std::sqrt(2.0f * o.acceleration * (d - o.stoppingDistance)));
    }
    if (o.isStopped) speed = 0.0f;
    // Avoidance only toward neighbours that do not rank below this agent.
    const int own = Mathf::Clamp(o.avoidancePriority, 0, 99);
    bool avoid = false;
    for (int j = 0; speed > 0.0f && j < ag->nneis && !avoid; ++j) {
        const int other = slotOfCrowdIndex_[static_cast<size_t>(ag->neis[j].idx)];
        if (const Agent* n = Get(other); n && n->owner)
            avoid = Mathf::Clamp(n->owner->avoidancePriority, 0, 99) <= own;
    }
    const dtCrowdAgentParams params = ParamsOf(o, speed, avoid, FilterFor(o.areaMask));
    crowd_->updateAgentParameters(a.crowdIndex, &params);
}

void NavCrowd::ResolvePriorities(float dt) {
    const int max = crowd_->getAgentCount();
    std::vector<int> walking;
    std::vector<int> priority(static_cast<size_t>(max), 50);
    for (int i = 0; i < max; ++i) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        const Agent* a = ag->active ? Get(slotOfCrowdIndex_[static_cast<size_t>(i)]) : nullptr;
        if (!a || !a->owner) continue;
        priority[static_cast<size_t>(i)] = Mathf::Clamp(a->owner->avoidancePriority, 0, 99);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || a->onLink) continue;
        walking.push_back(i);
        // Undo the crowd's even-handed pushes: where its velocity alone took the agent.
        float want[3] = {a->prevPos.x + ag->vel[0] * dt, a->prevPos.y + ag->vel[1] * dt, a->prevPos.z + ag->vel[2] * dt};
        if (dtVdist2DSqr(want, ag->npos) > 1e-10f) {
            ag->corridor.movePosition(want, data_->query, crowd_->getFilter(ag->params.queryFilterType));
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
    }
    std::vector<float> disp(static_cast<size_t>(max) * 3, 0.0f);
    for (int iter = 0; iter < 4; ++iter) {
        for (int i : walking) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            float* d = &disp[static_cast<size_t>(i) * 3];
            dtVset(d, 0, 0, 0);
            float w = 0.0f;
            for (int j = 0; j < ag->nneis; ++j) {
                const int k = ag->neis[j].idx;
                const dtCrowdAgent* nei = crowd_->getAgent(k);
                const int pa = priority[static_cast<size_t>(i)], pn = priority[static_cast<size_t>(k)];
                if (pn > pa) continue; // a lower rank never pushes
                const float share = pn < pa ? 1.0f : 0.5f;
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0.0f;
                const float reach = ag->params.radius + nei->params.radius;
                float dist = dtVlenSqr(diff);
                if (dist > reach * reach) continue;
                dist = std::sqrt(dist);
                float pen;
                if (dist < 1e-4f) {
                    // On top of each other: step aside across the heading, opposite ways.
                    if (i > k) dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (reach - dist) * share * kResolveFactor / dist;
                }
                dtVmad(d, d, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0f) dtVscale(d, d, 1.0f / w);
        }
        for (int i : walking) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(i);
            dtVadd(ag->npos, ag->npos, &disp[static_cast<size_t>(i) * 3]);
        }
    }
    for (int i : walking) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        ag->corridor.movePosition(ag->npos, data_->query, crowd_->getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

void NavCrowd::Follow(Agent& a, float dt) {
    dtCrowdAgent* ag = Crowd(a);
    if (!ag) return;
    NavMeshAgent& o = *a.owner;
    if (a.onLink) {
        if (o.autoTraverseOffMeshLink && !o.isStopped && dt > 0.0f) {
            const float total = Vector3::Distance(a.link.startPos, a.link.endPos);
            a.linkTravel += std::max(o.speed, 0.0f) * dt;
            if (a.linkTravel >= total) LeaveLink(a);
            else ToF(Vector3::Lerp(a.link.startPos, a.link.endPos, a.linkTravel / total), ag->npos);
            Dirty(a);
        }
    } else if (a.hasPath && a.cursor < a.route.size() && IsLinkPoly(*data_->navMesh, a.route[a.cursor]) &&
               ag->corridor.getPathCount() <= 2 &&
               dtVdist2DSqr(ag->npos, ag->corridor.getTarget()) <= dtSqr(std::max(ag->params.radius, 0.05f))) {
        EnterLink(a);
    }
    ag = Crowd(a);
    if (!ag) return;
    Transform& t = *o.transform();
    t.SetPosition(FromF(ag->npos) + Vector3::up() * o.baseOffset);
    const Vector3 v = velocity(a.slot);
    const Vector3 heading(v.x, 0.0f, v.z);
    if (o.angularSpeed > 0.0f && heading.sqrMagnitude() > 1e-6f && dt > 0.0f)
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(heading), o.angularSpeed * dt));
    a.written = t.position();
}

void NavCrowd::Step(float dt) {
    if (!crowd_) return;
    const uint64_t version = system_.meshVersion();
    const bool meshChanged = version != seenVersion_;
    seenVersion_ = version;

    for (Agent& a : agents_) {
        if (!a.used) continue;
        if (!a.owner) { // destroyed without being disabled
            Unplace(a);
            a = Agent();
            continue;
        }
        NavMeshAgent& o = *a.owner;
        if (a.crowdIndex < 0 && !Place(a, o.transform()->position() - Vector3::up() * o.baseOffset, true)) continue;
        Dirty(a);
        dtCrowdAgent* ag = Crowd(a);
        // Moved by a script since the last frame: the agent follows the transform.
        const Vector3 now = o.transform()->position();
        if (!a.onLink && (now - a.written).sqrMagnitude() > 1e-6f) {
            const Vector3 want = now - Vector3::up() * o.baseOffset;
            float p[3];
            ToF(want, p);
            ag->corridor.movePosition(p, data_->query, crowd_->getFilter(ag->params.queryFilterType));
            dtVcopy(ag->npos, ag->corridor.getPos());
            if (dtVdist2DSqr(ag->npos, p) > dtSqr(std::max(o.radius, 0.05f))) {
                uint32_t ref = 0;
                Vector3 q;
                if (!MapPoint(want, o.areaMask, ref, q)) {
                    Unplace(a);
                    Place(a, want, true);
                    continue;
                }
                ToF(q, ag->npos);
                ag->corridor.reset(ref, ag->npos);
                ag->boundary.reset();
                if (a.hasPath) {
                    a.requested = a.destination;
                    a.pathPending = true;
                }
            }
            a.written = now;
        }
        if (meshChanged && a.hasPath && !RouteStillValid(a)) {
            a.requested = a.destination;
            a.pathPending = true;
        }
        if (a.pathPending && !a.onLink) Plan(a);
        Refill(a, false);
        PrepareParams(a, dt);
        a.prevPos = FromF(ag->npos);
    }

    if (dt > 0.0f) {
        crowd_->update(dt, nullptr);
        ResolvePriorities(dt);
    }
    for (Agent& a : agents_)
        if (a.used && a.owner && a.crowdIndex >= 0) Follow(a, dt);
}

} // namespace engine
