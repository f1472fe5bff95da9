#pragma once
// The bare-library references of the navigation benchmarks: a DetourCrowd set up
// the way our crowd sets up its own (same avoidance, filter and agent parameters),
// and a plain Detour path query, on a mesh built from the same sources.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFlags.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace bench {

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of this thread: what a frame cost, without the time the machine gave to others.
inline double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The value below which `share` of the samples lie.
inline double Quantile(std::vector<double> v, double share) {
    if (v.empty()) return 0.0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Polygon flags by area, as our mesh has them; no links.
struct AreaFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = engine::navflags::ForArea(engine::navflags::AreaOfDetour(polyAreas[i]));
        params->buildBvTree = true;
    }
};

// A second mesh from the scene's enabled sources, with the system's settings; `flags` must
// outlive it.
inline std::unique_ptr<engine::NavMeshData> BuildBareMesh(engine::NavMeshSystem& nav, AreaFlags& flags) {
    engine::NavMeshGeometry geometry;
    for (engine::NavMeshSource* s : engine::FindObjectsOfType<engine::NavMeshSource>())
        if (s->isActiveAndEnabled()) s->AppendTo(geometry);
    return engine::NavMeshBuilder::Build(engine::NavMeshBuilder::Checked(nav.settings()), geometry, &flags);
}

// The box our obstacle carves, put straight into the bare mesh's tile cache: the size widened
// by the agent radius, reaching an agent height below.
inline void CarveBox(engine::NavMeshData& data, const engine::Vector3& center, const engine::Vector3& size) {
    const engine::NavMeshSettings& s = data.settings;
    const float bottom = center.y - size.y * 0.5f - s.agentHeight, top = center.y + size.y * 0.5f;
    const float bmin[3] = {center.x - size.x * 0.5f - s.agentRadius, bottom, center.z - size.z * 0.5f - s.agentRadius};
    const float bmax[3] = {center.x + size.x * 0.5f + s.agentRadius, top, center.z + size.z * 0.5f + s.agentRadius};
    data.tileCache->addBoxObstacle(bmin, bmax, nullptr);
    for (bool upToDate = false; !upToDate;) data.tileCache->update(0.0f, data.navMesh, &upToDate);
}

class BareCrowd {
public:
    explicit BareCrowd(const engine::NavMeshData& data) : data_(data) {
        const engine::NavMeshSettings& s = data.settings;
        crowd_ = dtAllocCrowd();
        crowd_->init(s.maxAgents, std::max(s.agentRadius, 0.5f * std::max(s.queryExtents.x, s.queryExtents.z)),
                     data.navMesh);
        dtObstacleAvoidanceParams p;
        p.velBias = 0.5f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 5.0f; // the prediction time the game's units ask for
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
        crowd_->setObstacleAvoidanceParams(0, &p);
        dtQueryFilter* f = crowd_->getEditableFilter(0);
        f->setIncludeFlags(engine::navflags::kAreaBits);
        f->setExcludeFlags(engine::navflags::kDisabled | engine::navflags::kLink);
    }
    ~BareCrowd() { dtFreeCrowd(crowd_); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    // The same agent at the same place, heading for the same target.
    void Add(const engine::NavMeshAgent& a, const engine::Vector3& target) {
        const engine::Vector3 at = a.transform()->position() - engine::Vector3::up() * a.baseOffset;
        const float pos[3] = {at.x, at.y, at.z};
        const dtCrowdAgentParams params = engine::navcrowd::ParamsOf(a, a.speed, true, 0);
        const int idx = crowd_->addAgent(pos, &params);
        if (idx < 0) return;
        const float t[3] = {target.x, target.y, target.z}, ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        data_.query->findNearestPoly(t, ext, crowd_->getFilter(0), &ref, nearest);
        if (ref) crowd_->requestMoveTarget(idx, ref, nearest);
    }
    void Update(float dt) { crowd_->update(dt, nullptr); }
    // Agents in the crowd, and those of them on the move.
    int count() const { return Count(0.0f); }
    int moving() const { return Count(0.2f); }

private:
    int Count(float minSpeed) const {
        int n = 0;
        for (int i = 0; i < crowd_->getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(i);
            n += a->active && dtVlen(a->vel) >= minSpeed ? 1 : 0;
        }
        return n;
    }

    const engine::NavMeshData& data_;
    dtCrowd* crowd_ = nullptr;
};

// The plain Detour route the way every caller would write it: nearest polygons, the polygon
// route, the corners.
class BarePathQuery {
public:
    explicit BarePathQuery(const engine::NavMeshData& data) : data_(data), polys_(4096), corners_(4096 * 3) {}
    int Corners(const engine::Vector3& from, const engine::Vector3& to, int areaMask) {
        const dtQueryFilter filter = engine::navflags::PlanFilter(areaMask);
        const engine::Vector3& e = data_.settings.queryExtents;
        const float ext[3] = {e.x, e.y, e.z}, a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        float sa[3], sb[3];
        const dtPolyRef ra = engine::navflags::FindNearest(*data_.query, a, ext, filter, sa);
        const dtPolyRef rb = engine::navflags::FindNearest(*data_.query, b, ext, filter, sb);
        if (!ra || !rb) return 0;
        int n = 0;
        data_.query->findPath(ra, rb, sa, sb, &filter, polys_.data(), &n, static_cast<int>(polys_.size()));
        if (n <= 0) return 0;
        int count = 0;
        data_.query->findStraightPath(sa, sb, polys_.data(), n, corners_.data(), nullptr, nullptr, &count,
                                      static_cast<int>(corners_.size() / 3), 0);
        return count;
    }

private:
    const engine::NavMeshData& data_;
    std::vector<dtPolyRef> polys_;
    std::vector<float> corners_;
};

} // namespace bench
