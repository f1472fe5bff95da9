#pragma once
// Keeps the carving obstacles in the tile cache. An obstacle is cut into
// pieces that each touch at most the eight tiles Detour tracks per obstacle,
// and requests are fed in batches small enough for the cache's update list,
// so no touched tile is ever left unrebuilt.
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace engine {

class NavMeshObstacle;
class NavMeshData;

class NavMeshCarver {
public:
    // A new mesh (or none): every carving obstacle is carved into it.
    void Attach(NavMeshData* data);
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    void Changed(NavMeshObstacle& obstacle);
    // Re-carves obstacles whose object moved, turned or was rescaled.
    void SyncTransforms();
    // Runs the tile cache until it is up to date; true when tiles were rebuilt.
    bool Flush();
    int pieceCount() const;

private:
    struct Entry {
        Ref<NavMeshObstacle> owner;
        std::vector<uint32_t> pieces;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool limitReported = false;
    };
    struct Piece {
        bool box;
        Vector3 center;  // box centre, or cylinder base centre
        Vector3 half;    // box half size; cylinder: x = radius, y = height
        float yaw;       // box yaw, radians
    };
    Entry* Find(const NavMeshObstacle& o);
    void Carve(Entry& e);
    void Uncarve(Entry& e);
    void Split(const Piece& p, std::vector<Piece>& out, int depth) const;
    int TouchedTiles(const Piece& p) const;
    bool Submit(const Piece& p, uint32_t& ref);
    void Release(uint32_t ref);

    NavMeshData* data_ = nullptr;
    std::vector<Entry> entries_;
    int pending_ = 0;
    bool rebuilt_ = false;
};

} // namespace engine
