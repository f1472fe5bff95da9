#pragma once
// Builds the navigation mesh with Recast into a tile cache: each tile's voxel
// layers are kept, so that an obstacle rebuilds only the few tiles it touches.
#include <memory>
#include <vector>

#include "engine/nav/NavMeshSettings.h"
#include "engine/util/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
struct dtTileCacheMeshProcess;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;

namespace engine {

// World-space triangles with an area type each.
struct NavMeshGeometry {
    std::vector<float> vertices;      // x, y, z per vertex
    std::vector<int> triangles;       // three vertex indices per triangle
    std::vector<unsigned char> areas; // area type (0..3) per triangle
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area);
    size_t triangleCount() const { return areas.size(); }
};

// The built mesh and the tile cache that rebuilds its tiles.
class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* navMesh = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavMeshSettings settings; // as built (checked values)
    Vector3 origin;
    float tileWorldSize = 0.0f;
    int tilesX = 0;
    int tilesY = 0;

    // The tile column holding a point; false outside the grid.
    bool TileAt(const Vector3& p, int& tx, int& ty) const;
    int PolygonCount() const;

private:
    friend class NavMeshBuilder;
    std::unique_ptr<dtTileCacheAlloc> alloc_;
    std::unique_ptr<dtTileCacheCompressor> compressor_;
};

class NavMeshBuilder {
public:
    // Settings with out-of-range values replaced by the defaults, each logged.
    static NavMeshSettings Checked(const NavMeshSettings& settings);
    // Builds every tile; null, with one logged reason, when no walkable polygon results.
    static std::unique_ptr<NavMeshData> Build(const NavMeshSettings& settings, const NavMeshGeometry& geometry,
                                              dtTileCacheMeshProcess* process);
};

} // namespace engine
