#pragma once
// The corners of a route from a point, as Detour's string pull finds them, for
// one agent asked again and again while it walks. The portals between the
// route's polygons are kept: a walking agent's route loses polygons at its
// front and keeps the rest, so only new portals are looked up. The funnel
// makes the same tests in the same order as the library's, so the corners are
// the same bit for bit; whatever it does not cover (links, polygons that are
// gone, very long routes) is handed to the library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/util/Math.h"

class dtNavMeshQuery;

namespace engine {

class NavStraightPath {
public:
    // Appends the corners from start to end along polys (as findStraightPath with
    // room for 2 * count + 4 corners, no crossings) and says how many;
    // `meshVersion` changes whenever the mesh's polygons may have.
    size_t Find(const dtNavMeshQuery& query, uint64_t meshVersion, const float* start, const float* end,
              const uint32_t* polys, int count, std::vector<Vector3>& corners);
    // Off: every answer comes from the library (the reference for tests).
    void SetReuse(bool on) { reuse_ = on; }
    // How many portals the last Find looked up anew (0 when all were kept).
    int lookedUp() const { return lookedUp_; }

private:
    struct Portal {
        float left[3];
        float right[3];
    };
    bool Fast(const dtNavMeshQuery& query, uint64_t meshVersion, const float* start, const float* end,
              const uint32_t* polys, int count, std::vector<Vector3>& corners);
    void Library(const dtNavMeshQuery& query, const float* start, const float* end, const uint32_t* polys, int count,
                 std::vector<Vector3>& corners);
    bool Keep(const dtNavMeshQuery& query, uint64_t meshVersion, const uint32_t* polys, int count);

    bool reuse_ = true;
    uint64_t version_ = 0;           // mesh version the kept portals belong to
    std::vector<uint32_t> polys_;    // the route they were looked up for
    std::vector<Portal> portals_;    // portal k lies between polys_[n-2-k] and polys_[n-1-k]: kept from the end
    bool endKept_ = false;
    float endIn_[3] = {0, 0, 0};     // the end asked for, and its clamp to the last polygon
    float endOut_[3] = {0, 0, 0};
    uint32_t endPoly_ = 0;
    int lookedUp_ = 0;
    std::vector<float> scratch_;
};

} // namespace engine
