#pragma once
// Build parameters of a scene's navigation mesh, in world units. The defaults
// suit agents about one unit wide and two high; a scene at another scale sets
// them in proportion (cell size about a third of the agent radius).
#include "engine/util/Math.h"

namespace engine {

struct NavMeshSettings {
    float cellSize = 0.2f;    // voxel width: smaller follows edges more closely and builds slower
    float cellHeight = 0.1f;  // voxel height
    float agentRadius = 0.5f; // walkable area keeps this far from walls and carved obstacles
    float agentHeight = 2.0f; // clearance an agent needs
    float agentClimb = 0.4f;  // highest step an agent walks up
    float agentSlope = 45.0f; // steepest walkable slope, degrees
    int tileSize = 32;        // cells per tile side (8..255): carving rebuilds the tiles an obstacle touches
    int maxObstacles = 256;   // carving pieces the tile cache holds at once
    int maxAgents = 512;
    // Half size of the box in which a point is matched to the mesh: path ends, agents, links.
    Vector3 queryExtents{1.0f, 2.0f, 1.0f};

    template <class V> void Fields(V& v) {
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentClimb", agentClimb);
        v("agentSlope", agentSlope);
        v("tileSize", tileSize);
        v("maxObstacles", maxObstacles);
        v("maxAgents", maxAgents);
        v("queryExtents", queryExtents);
    }
};

} // namespace engine
