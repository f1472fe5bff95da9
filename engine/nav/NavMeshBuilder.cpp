/*
 * Turns source triangles into a tiled Detour mesh by way of a tile cache. Build checks the
 * settings, marks walkable triangles and picks a tile grid. Each tile is then voxelized with
 * Recast, filtered, shrunk by the agent radius and split into layers that go into the cache; a
 * last pass makes mesh polygons from them. The returned NavMeshData owns the cache, mesh and query
 * together with the allocator and compressor the cache uses. Failures return null and drop
 * whatever was built so far, except for a full tile pool, which only costs some floors.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/util/Log.h"

namespace engine {

namespace {

// An average, not a limit per tile: the pool holds tiles times 4 layers, so a tile with six floors
// can use room that single-floor tiles leave free.
constexpr int kLayersPerTile = 4;   // room in the tile pools for overlapping floors
// 4096 columns times 4 layers are 16384 tiles, exactly the 14 bits that Build allows for tile ids.
constexpr int kMaxTileColumns = 4096; // keeps tile and polygon ids within 32-bit references
constexpr int kQueryNodes = 16384;

// Layers are small and built once; storing them uncompressed keeps rebuilds cheap.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Scratch memory of one tile rebuild, dropped as a whole when the next starts.
struct ArenaAlloc : dtTileCacheAlloc {
    static constexpr size_t kChunk = 256 * 1024;
    std::vector<std::unique_ptr<unsigned char[]>> chunks;
    std::vector<size_t> sizes;
    size_t top = 0;

    // Keeps only the first chunk, so rebuilds that fit into 256 KiB need no new heap memory while
    // one large rebuild does not hold on to its extra chunks.
    void reset() override {
        if (chunks.size() > 1) {
            chunks.resize(1);
            sizes.resize(1);
        }
        top = 0;
    }
    void* alloc(const size_t size) override {
        // Rounds up to a multiple of 16 to keep later blocks aligned: 20 becomes 32, and 32 stays
        // 32.
        const size_t need = (size + 15) & ~size_t(15);
        // A full chunk is left as it is and a new one started, so pointers handed out earlier stay
        // valid. A request above kChunk gets a chunk of its own size.
        if (chunks.empty() || top + need > sizes.back()) {
            const size_t n = std::max(kChunk, need);
            chunks.push_back(std::make_unique<unsigned char[]>(n));
            sizes.push_back(n);
            top = 0;
        }
        void* p = chunks.back().get() + top;
        top += need;
        return p;
    }
    // Single blocks are not given back; reset reclaims them together.
    void free(void*) override {}
};

class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("NavMesh build: ", std::string(msg, static_cast<size_t>(len)));
    }
};

// Recast objects must go back through Recast's own functions; these deleters see to that on the
// early returns in Build.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

struct TriangleBounds {
    float minX, minZ, maxX, maxZ;
};

template <class T> void CheckRange(T& value, T lo, T hi, T fallback, const char* name) {
    // Written as a negated test so that NaN, which fails both comparisons, is replaced as well.
    if (!(value >= lo && value <= hi)) {
        Log::Error("NavMesh settings: ", name, " ", value, " is out of range [", lo, ", ", hi, "]; using ", fallback);
        value = fallback;
    }
}

} // namespace

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    // Vertices are not shared between triangles. The second triangle finds 9 floats, so its base
    // is 3 and its indices are 3, 4 and 5.
    const int base = static_cast<int>(vertices.size() / 3);
    for (const Vector3* v : {&a, &b, &c}) {
        vertices.push_back(v->x);
        vertices.push_back(v->y);
        vertices.push_back(v->z);
    }
    triangles.push_back(base);
    triangles.push_back(base + 1);
    triangles.push_back(base + 2);
    areas.push_back(static_cast<unsigned char>(area));
}

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it is freed before it.
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(tileCache);
    dtFreeNavMesh(navMesh);
}

bool NavMeshData::TileAt(const Vector3& p, int& tx, int& ty) const {
    // floor, not a plain cast, which rounds toward zero: a point 0.5 left of the origin with tiles
    // of 10 gives -1 and is rejected instead of landing in tile 0. tx and ty are set even when the
    // result is false.
    tx = static_cast<int>(std::floor((p.x - origin.x) / tileWorldSize));
    ty = static_cast<int>(std::floor((p.z - origin.z) / tileWorldSize));
    return tx >= 0 && ty >= 0 && tx < tilesX && ty < tilesY;
}

int NavMeshData::PolygonCount() const {
    // The const pointer is needed: Detour's public getTile is the const one. Unused tile slots
    // have no header, and off-mesh connections are subtracted because Detour counts them as
    // polygons.
    const dtNavMesh* nav = navMesh;
    int count = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount - tile->header->offMeshConCount;
    }
    return count;
}

NavMeshSettings NavMeshBuilder::Checked(const NavMeshSettings& in) {
    NavMeshSettings s = in;
    const NavMeshSettings d;
    CheckRange(s.cellSize, 0.001f, 1e6f, d.cellSize, "cellSize");
    CheckRange(s.cellHeight, 0.001f, 1e6f, d.cellHeight, "cellHeight");
    CheckRange(s.agentRadius, 0.0f, 1e6f, d.agentRadius, "agentRadius");
    CheckRange(s.agentHeight, 0.001f, 1e6f, d.agentHeight, "agentHeight");
    CheckRange(s.agentClimb, 0.0f, 1e6f, d.agentClimb, "agentClimb");
    CheckRange(s.agentSlope, 0.0f, 89.0f, d.agentSlope, "agentSlope");
    // At most 255, because the layer header stores widths and cell positions in single bytes.
    CheckRange(s.tileSize, 8, 255, d.tileSize, "tileSize");
    CheckRange(s.maxObstacles, 1, 65535, d.maxObstacles, "maxObstacles");
    CheckRange(s.maxAgents, 1, 65535, d.maxAgents, "maxAgents");
    CheckRange(s.queryExtents.x, 0.001f, 1e6f, d.queryExtents.x, "queryExtents.x");
    CheckRange(s.queryExtents.y, 0.001f, 1e6f, d.queryExtents.y, "queryExtents.y");
    CheckRange(s.queryExtents.z, 0.001f, 1e6f, d.queryExtents.z, "queryExtents.z");
    return s;
}

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshSettings& settings, const NavMeshGeometry& g,
                                                   dtTileCacheMeshProcess* process) {
    // The tile cache keeps the process pointer and calls it for the mesh tiles it builds, now and
    // in later rebuilds, so the object must outlive the returned data.
    const NavMeshSettings s = Checked(settings);
    const int ntris = static_cast<int>(g.triangleCount());
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    if (ntris == 0) {
        Log::Error("NavMesh build: the scene has no NavMeshSource geometry; navigation is off");
        return nullptr;
    }

    // Walkable by slope, with the source's area; steep or downward faces only block.
    const float walkableThr = std::cos(s.agentSlope * Mathf::Deg2Rad);
    std::vector<unsigned char> rcAreas(static_cast<size_t>(ntris), RC_NULL_AREA);
    std::vector<TriangleBounds> triBounds(static_cast<size_t>(ntris));
    int walkable = 0;
    for (int i = 0; i < ntris; ++i) {
        const float* v0 = &g.vertices[static_cast<size_t>(g.triangles[i * 3 + 0]) * 3];
        const float* v1 = &g.vertices[static_cast<size_t>(g.triangles[i * 3 + 1]) * 3];
        const float* v2 = &g.vertices[static_cast<size_t>(g.triangles[i * 3 + 2]) * 3];
        float e0[3], e1[3], n[3];
        dtVsub(e0, v1, v0);
        dtVsub(e1, v2, v0);
        dtVcross(n, e0, e1);
        const float len = dtVlen(n);
        // The length test keeps triangles without area from dividing by zero.
        if (len > 0.0f && n[1] / len > walkableThr) {
            // Shifted by one because 0 is RC_NULL_AREA: area 0 is stored as 1, and readers of the
            // layers must allow for that.
            rcAreas[static_cast<size_t>(i)] = static_cast<unsigned char>(g.areas[static_cast<size_t>(i)] + 1);
            ++walkable;
        }
        TriangleBounds& b = triBounds[static_cast<size_t>(i)];
        b.minX = std::min({v0[0], v1[0], v2[0]});
        b.maxX = std::max({v0[0], v1[0], v2[0]});
        b.minZ = std::min({v0[2], v1[2], v2[2]});
        b.maxZ = std::max({v0[2], v1[2], v2[2]});
    }
    if (walkable == 0) {
        Log::Error("NavMesh build: none of the ", ntris,
                   " source triangles is walkable (all face down or are steeper than agentSlope); navigation is off");
        return nullptr;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(g.vertices.data(), nverts, bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    int ts = s.tileSize;
    int tw = (gw + ts - 1) / ts, th = (gh + ts - 1) / ts;
    // Doubles the tile size until the grid fits. 4000 x 4000 cells at size 48 need 84 x 84 = 7056
    // tiles, too many; at 96 they need 42 x 42 = 1764.
    while (tw * th > kMaxTileColumns && ts < 255) {
        ts = std::min(255, ts * 2);
        tw = (gw + ts - 1) / ts;
        th = (gh + ts - 1) / ts;
    }
    if (tw * th > kMaxTileColumns) {
        Log::Error("NavMesh build: the level needs ", tw, " x ", th, " tiles even at tile size 255; raise cellSize");
        return nullptr;
    }
    if (ts != s.tileSize)
        Log::Warning("NavMesh build: ", tw * th, " tiles at tile size ", s.tileSize, " are too many; using tile size ", ts);
    // Geometry narrower than about half a cell rounds to a grid of 0, which still needs one tile.
    tw = std::max(tw, 1);
    th = std::max(th, 1);

    auto data = std::make_unique<NavMeshData>();
    data->settings = s;
    // Stores the size really used, which may be larger than the one asked for.
    data->settings.tileSize = ts;
    data->origin = Vector3(bmin[0], bmin[1], bmin[2]);
    data->tileWorldSize = static_cast<float>(ts) * s.cellSize;
    data->tilesX = tw;
    data->tilesY = th;
    data->alloc_ = std::make_unique<ArenaAlloc>();
    data->compressor_ = std::make_unique<PlainCompressor>();

    dtTileCacheParams tcp;
    std::memset(&tcp, 0, sizeof(tcp));
    dtVcopy(tcp.orig, bmin);
    tcp.cs = s.cellSize;
    tcp.ch = s.cellHeight;
    tcp.width = ts;
    tcp.height = ts;
    // The tile cache takes these in world units, unlike rcConfig below, which counts cells.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = tw * th * kLayersPerTile;
    tcp.maxObstacles = s.maxObstacles;
    data->tileCache = dtAllocTileCache();
    if (!data->tileCache ||
        dtStatusFailed(data->tileCache->init(&tcp, data->alloc_.get(), data->compressor_.get(), process))) {
        Log::Error("NavMesh build: could not set up the tile cache");
        return nullptr;
    }

    // Splits 22 bits between tile and polygon ids, leaving Detour the 10 it needs at least for the
    // salt of a 32-bit reference. 10 x 10 columns give 400 tiles, rounded to 512: 9 bits, and 13
    // for 8192 polygons per tile. At 14 bits, 256 polygons remain.
    const int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th * kLayersPerTile)))), 14);
    dtNavMeshParams np;
    std::memset(&np, 0, sizeof(np));
    dtVcopy(np.orig, bmin);
    np.tileWidth = data->tileWorldSize;
    np.tileHeight = data->tileWorldSize;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    data->navMesh = dtAllocNavMesh();
    if (!data->navMesh || dtStatusFailed(data->navMesh->init(&np))) {
        Log::Error("NavMesh build: could not set up the navigation mesh");
        return nullptr;
    }
    data->query = dtAllocNavMeshQuery();
    if (!data->query || dtStatusFailed(data->query->init(data->navMesh, kQueryNodes))) {
        Log::Error("NavMesh build: could not set up the mesh query");
        return nullptr;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the grid never allows more than the
    // settings do. With cells 0.2 wide and 0.3 high, height 2 becomes 7, climb 0.5 becomes 1 and
    // radius 0.5 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = ts;
    // Tiles are voxelized with a margin so that erosion near an edge sees the walls next door. A
    // radius of 3 cells gives a margin of 6, and a 48 cell tile becomes 60 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = ts + cfg.borderSize * 2;
    cfg.height = ts + cfg.borderSize * 2;

    BuildContext ctx;
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    bool poolFull = false;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            float tbmin[3] = {bmin[0] + (tx * ts - cfg.borderSize) * cfg.cs, bmin[1],
                              bmin[2] + (ty * ts - cfg.borderSize) * cfg.cs};
            float tbmax[3] = {bmin[0] + ((tx + 1) * ts + cfg.borderSize) * cfg.cs, bmax[1],
                              bmin[2] + ((ty + 1) * ts + cfg.borderSize) * cfg.cs};
            tileTris.clear();
            tileAreas.clear();
            for (int i = 0; i < ntris; ++i) {
                const TriangleBounds& b = triBounds[static_cast<size_t>(i)];
                // Tested against the bounds with the margin, so one triangle can go into several
                // tiles.
                if (b.maxX < tbmin[0] || b.minX > tbmax[0] || b.maxZ < tbmin[2] || b.minZ > tbmax[2]) continue;
                tileTris.insert(tileTris.end(), &g.triangles[static_cast<size_t>(i) * 3], &g.triangles[static_cast<size_t>(i) * 3] + 3);
                tileAreas.push_back(rcAreas[static_cast<size_t>(i)]);
            }
            if (tileAreas.empty()) continue;

            std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
            if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, tbmin, tbmax, cfg.cs, cfg.ch)) return nullptr;
            if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, tileTris.data(), tileAreas.data(),
                                      static_cast<int>(tileAreas.size()), *hf, cfg.walkableClimb))
                return nullptr;
            // This filter can make spans walkable again, such as low kerbs within the climb, so it
            // runs before the two that only take walkable spans away.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

            std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return nullptr;
            hf.reset();
            // Moves the edges in by the agent radius, so later steps can treat the agent as a
            // point.
            if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
            std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
            if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) return nullptr;

            for (int i = 0; i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header;
                std::memset(&header, 0, sizeof(header));
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* tileData = nullptr;
                int tileDataSize = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(data->compressor_.get(), &header, layer.heights, layer.areas,
                                                         layer.cons, &tileData, &tileDataSize))) {
                    Log::Error("NavMesh build: could not store tile layer (", tx, ", ", ty, ", ", i, ")");
                    return nullptr;
                }
                // On success the cache owns tileData and frees it itself; on failure it is still
                // ours. The build goes on with the floors that fit, and the error is logged only
                // once.
                if (dtStatusFailed(data->tileCache->addTile(tileData, tileDataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    dtFree(tileData);
                    if (!poolFull)
                        Log::Error("NavMesh build: tile pool full at tile (", tx, ", ", ty,
                                   "): too many overlapping floors; some floors have no navigation");
                    poolFull = true;
                }
            }
        }
    }

    // Runs once the layers of all tiles are stored; a column without layers adds no polygons.
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) data->tileCache->buildNavMeshTilesAt(tx, ty, data->navMesh);

    // Walkable triangles alone are not enough: a ledge narrower than the agent, for instance, is
    // eroded away completely.
    if (data->PolygonCount() == 0) {
        Log::Error("NavMesh build: the walkable triangles leave no room for an agent of radius ", s.agentRadius,
                   " and height ", s.agentHeight, "; navigation is off");
        return nullptr;
    }
    return data;
}

} // namespace engine
