#pragma once
// Polygon flags of the built mesh: one bit per area type, a bit for link
// polygons and one for closed links. Query filters include by area mask.
#include <DetourNavMeshQuery.h>

namespace engine::navflags {

inline constexpr unsigned short kAreaBits = 0x000F;
inline constexpr unsigned short kLink = 0x0100;
inline constexpr unsigned short kDisabled = 0x8000;

inline unsigned short ForArea(int area) { return static_cast<unsigned short>(1u << (area & 3)); }
// Detour area ids are the area type + 1: id 0 is Recast's "not walkable".
inline unsigned char DetourArea(int area) { return static_cast<unsigned char>((area & 3) + 1); }
inline int AreaOfDetour(unsigned char id) { return id >= 1 && id <= 4 ? id - 1 : 0; }

// Filter for route planning: the mask's areas, links of those areas, no closed link.
inline dtQueryFilter PlanFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & kAreaBits));
    f.setExcludeFlags(kDisabled);
    return f;
}

} // namespace engine::navflags

namespace engine::navflags {

// Detour's nearest-polygon search clamps the search box into each tile, so it
// can answer with a polygon far outside the box; this one checks the point.
inline dtPolyRef FindNearest(const dtNavMeshQuery& query, const float* pos, const float* ext, const dtQueryFilter& filter,
                             float* nearest) {
    dtPolyRef ref = 0;
    if (dtStatusFailed(query.findNearestPoly(pos, ext, &filter, &ref, nearest)) || !ref) return 0;
    for (int i = 0; i < 3; ++i)
        if (nearest[i] < pos[i] - ext[i] || nearest[i] > pos[i] + ext[i]) return 0;
    return ref;
}

} // namespace engine::navflags
