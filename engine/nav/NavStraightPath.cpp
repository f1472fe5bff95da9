/*
 * Finds the corners of the shortest line through a chain of polygons, reusing work between calls.
 * Find tries Fast, which has Keep look up just the portals not already known and then pulls the
 * string itself; if Fast declines, Library asks Detour. Fast must decline before it appends
 * anything, since both write to the same vector. Kept portals and the kept end point hold for one
 * mesh version only.
 */
#include "engine/nav/NavStraightPath.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

namespace engine {

namespace {

constexpr int kMaxKept = 1024; // longer routes go to the library rather than keep this many portals

// The portal between two ground polygons, as the library's own lookup finds it; false for a link,
// a polygon that is gone, or two polygons that do not meet.
bool PortalOf(const dtNavMesh& nav, uint32_t from, uint32_t to, float* left, float* right) {
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
    if (dtStatusFailed(nav.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(nav.getTileAndPolyByRef(to, &toTile, &toPoly)))
        return false;
    if (fromPoly->getType() != DT_POLYTYPE_GROUND || toPoly->getType() != DT_POLYTYPE_GROUND) return false;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK && !link; i = fromTile->links[i].next)
        if (fromTile->links[i].ref == to) link = &fromTile->links[i];
    if (!link) return false;
    // The modulo closes the polygon: edge 4 of 5 runs from vertex 4 back to vertex 0.
    const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)] * 3];
    dtVcopy(left, v0);
    dtVcopy(right, v1);
    // A tile-border link covers part of the edge only.
    if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
        const float s = 1.0f / 255.0f;
        dtVlerp(left, v0, v1, link->bmin * s);
        dtVlerp(right, v0, v1, link->bmax * s);
    }
    return true;
}

// Exact on purpose: a mismatch, even 0 against -0, only costs computing the point again.
bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

} // namespace

size_t NavStraightPath::Find(const dtNavMeshQuery& query, uint64_t meshVersion, const float* start, const float* end,
                             const uint32_t* polys, int count, std::vector<Vector3>& corners) {
    lookedUp_ = 0;
    // Corners already in the vector stay; the result counts the new ones.
    const size_t before = corners.size();
    if (!reuse_ || !Fast(query, meshVersion, start, end, polys, count, corners))
        Library(query, start, end, polys, count, corners);
    return corners.size() - before;
}

void NavStraightPath::Library(const dtNavMeshQuery& query, const float* start, const float* end,
                              const uint32_t* polys, int count, std::vector<Vector3>& corners) {
    const int max = count * 2 + 4;
    scratch_.resize(static_cast<size_t>(max) * 3);
    // Stays 0 when Detour rejects the input, and then nothing is appended.
    int found = 0;
    query.findStraightPath(start, end, polys, count, scratch_.data(), nullptr, nullptr, &found, max, 0);
    for (int i = 0; i < found; ++i) corners.emplace_back(scratch_[i * 3], scratch_[i * 3 + 1], scratch_[i * 3 + 2]);
}

bool NavStraightPath::Keep(const dtNavMeshQuery& query, uint64_t meshVersion, const uint32_t* polys, int count) {
    const dtNavMesh* nav = query.getAttachedNavMesh();
    if (!nav) return false;
    // References and portals from another mesh version may no longer hold, so all kept state goes.
    if (meshVersion != version_) {
        polys_.clear();
        portals_.clear();
        endKept_ = false;
        version_ = meshVersion;
    }
    // The polygons both routes end with share their portals.
    const size_t n = static_cast<size_t>(count), old = polys_.size();
    // Routes are compared from their ends, because an agent moving on changes the front of its
    // route while the tail stays.
    size_t common = 0;
    while (common < old && common < n && polys_[old - 1 - common] == polys[n - 1 - common]) ++common;
    // Portals are stored from the end backwards, portals_[0] joining the last two polygons. If A B
    // C D was kept and X C D comes in, two polygons match, the portal C-D stays and only X-C is
    // looked up.
    portals_.resize(common > 0 ? common - 1 : 0);
    for (size_t k = portals_.size(); k + 1 < n; ++k) {
        Portal p;
        if (!PortalOf(*nav, polys[n - 2 - k], polys[n - 1 - k], p.left, p.right)) {
            // Clears both lists together, so portals_ never describes a route other than polys_.
            polys_.clear();
            portals_.clear();
            return false;
        }
        portals_.push_back(p);
        ++lookedUp_;
    }
    polys_.assign(polys, polys + n);
    return true;
}

// The library's string pull, test for test: the apex, the funnel's two sides and the polygon index
// each side was last narrowed at; a side crossing the other makes that other side's point a corner
// and the funnel starts again from it.
bool NavStraightPath::Fast(const dtNavMeshQuery& query, uint64_t meshVersion, const float* start, const float* end,
                           const uint32_t* polys, int count, std::vector<Vector3>& corners) {
    if (count <= 0 || count > kMaxKept || !polys[0] || !dtVisfinite(start) || !dtVisfinite(end)) return false;
    if (!Keep(query, meshVersion, polys, count)) return false;
    float first[3], last[3];
    if (dtStatusFailed(query.closestPointOnPolyBoundary(polys[0], start, first))) return false;
    // An unchanged target skips the boundary search. The start is computed on each call.
    if (endKept_ && endPoly_ == polys[count - 1] && SameBits(endIn_, end)) {
        dtVcopy(last, endOut_);
    } else {
        if (dtStatusFailed(query.closestPointOnPolyBoundary(polys[count - 1], end, last))) return false;
        endKept_ = true;
        endPoly_ = polys[count - 1];
        dtVcopy(endIn_, end);
        dtVcopy(endOut_, last);
    }

    // The same corner limit as in Library, so both ways stop at the same count.
    const int max = count * 2 + 4;
    int found = 0;
    // Appends unless the point equals the last one; false once the library would stop.
    auto append = [&](const float* p, bool isEnd) {
        // Tests found and not the vector, so a corner the caller already had is never taken for a
        // duplicate.
        if (found > 0) {
            const Vector3& b = corners.back();
            const float q[3] = {b.x, b.y, b.z};
            if (dtVequal(q, p)) return true;
        }
        corners.emplace_back(p[0], p[1], p[2]);
        ++found;
        return found < max && !isEnd;
    };

    if (!append(first, false)) return true;
    if (count > 1) {
        float apex[3], left[3], right[3];
        dtVcopy(apex, first);
        dtVcopy(left, apex);
        dtVcopy(right, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        bool leftIsEnd = false, rightIsEnd = false;
        for (int i = 0; i < count; ++i) {
            float l[3], r[3];
            // The last pass uses the end point as a portal of zero width, which closes the funnel.
            const bool atEnd = i + 1 >= count;
            if (!atEnd) {
                // Turns the route index into the reversed storage: with 4 polygons, i = 0 reads
                // portals_[2].
                const Portal& p = portals_[static_cast<size_t>(count - 2 - i)];
                dtVcopy(l, p.left);
                dtVcopy(r, p.right);
                if (i == 0) { // starting on the first portal: it is passed already
                    float t;
                    if (dtDistancePtSegSqr2D(apex, l, r, t) < dtSqr(0.001f)) continue;
                }
            } else {
                dtVcopy(l, last);
                dtVcopy(r, last);
            }
            // The new right point may narrow the funnel only if it does not widen it.
            if (dtTriArea2D(apex, right, r) <= 0.0f) {
                // Narrow when the funnel has just restarted at the apex, or when the point is
                // still on the right of the left side. Otherwise the sides have crossed.
                if (dtVequal(apex, right) || dtTriArea2D(apex, left, r) > 0.0f) {
                    dtVcopy(right, r);
                    rightIsEnd = atEnd;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, left);
                    apexIndex = leftIndex;
                    if (!append(apex, leftIsEnd)) return true;
                    dtVcopy(left, apex);
                    dtVcopy(right, apex);
                    leftIndex = rightIndex = apexIndex;
                    // Goes back to where the corner was set, and the loop then moves one further.
                    // If the left side was last narrowed at 2 and the crossing shows at 5,
                    // scanning resumes at 3, since the portals between must be tested against the
                    // new apex.
                    i = apexIndex;
                    continue;
                }
            }
            // The mirror image for the left side, with the signs reversed; here a crossing makes
            // the right point the corner.
            if (dtTriArea2D(apex, left, l) >= 0.0f) {
                if (dtVequal(apex, left) || dtTriArea2D(apex, right, l) < 0.0f) {
                    dtVcopy(left, l);
                    leftIsEnd = atEnd;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, right);
                    apexIndex = rightIndex;
                    if (!append(apex, rightIsEnd)) return true;
                    dtVcopy(left, apex);
                    dtVcopy(right, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // Adds no second copy if the last corner already lies on the end point.
    append(last, true);
    return true;
}

} // namespace engine
