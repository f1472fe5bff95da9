#pragma once
// What NavCrowd keeps per agent, shared by its two source files.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStraightPath.h"

namespace engine::navcrowd {

inline constexpr int kMaxRoute = 4096;      // polygons of a planned route; a longer one ends partial
inline constexpr int kMaxCorridor = 255;    // the crowd's corridors hold 256 polygons
inline constexpr int kRefillBelow = 64;     // a leg cut for length is extended before the agent nears its end
inline constexpr float kResolveFactor = 0.7f;

inline void ToF(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromF(const float* f) { return Vector3(f[0], f[1], f[2]); }

inline dtCrowdAgentParams ParamsOf(const NavMeshAgent& o, float speed, bool avoid, int filter) {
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

inline bool IsLinkPoly(const dtNavMesh& nav, uint32_t ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    return dtStatusSucceed(nav.getTileAndPolyByRef(ref, &tile, &poly)) &&
           poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
}

} // namespace engine::navcrowd

namespace engine {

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
    NavStraightPath straight;       // the route's portals, kept for the next ask
};

// Inline: every agent's frame asks for these several times.
inline NavCrowd::Agent* NavCrowd::Get(int slot) {
    if (slot < 0 || slot >= static_cast<int>(agents_.size()) || !agents_[static_cast<size_t>(slot)].used) return nullptr;
    return &agents_[static_cast<size_t>(slot)];
}
inline const NavCrowd::Agent* NavCrowd::Get(int slot) const { return const_cast<NavCrowd*>(this)->Get(slot); }

inline dtCrowdAgent* NavCrowd::At(int index) const {
    return agentArray_ ? agentArray_ + index : crowd_->getEditableAgent(index);
}
inline dtCrowdAgent* NavCrowd::Crowd(const Agent& a) const {
    return crowd_ && a.crowdIndex >= 0 ? At(a.crowdIndex) : nullptr;
}

} // namespace engine
