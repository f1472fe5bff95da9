#pragma once
// The off-mesh links of the mesh, and the step every tile build runs before
// its polygons go into the mesh: polygon flags from the area types, and the
// links that start or land in the tile. Detour joins a link only to the tiles
// around its start; a link that lands farther away (a teleport) is joined
// here after every rebuild.
#include <DetourTileCache.h>

#include <cstdint>
#include <vector>

#include "engine/nav/NavMeshSettings.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace engine {

class OffMeshLink;
class NavMeshData;

class NavMeshLinks final : public dtTileCacheMeshProcess {
public:
    struct Entry {
        Ref<OffMeshLink> owner;
        unsigned int id = 0;
        Vector3 start, end; // on the mesh once a mesh exists
        bool biDirectional = true;
        int area = 0;
        bool activated = true;
        bool reported = false;
        uint32_t conRef = 0;  // far links: the link polygon and the polygon it lands on, as joined
        uint32_t landRef = 0;
    };

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;

    void SetSettings(const NavMeshSettings& settings) { settings_ = settings; }
    // A new mesh (or none): links are moved onto it, joined and checked.
    void Attach(NavMeshData* data);
    void Add(OffMeshLink& link);
    void Remove(OffMeshLink& link);
    void SetActivated(OffMeshLink& link);
    // After tiles were rebuilt: joins far links again and drops joins into replaced tiles.
    void Sweep();
    // The link component behind a link polygon, or none.
    Ref<OffMeshLink> OwnerOfPolygon(uint32_t ref) const;
    bool IsOpen(uint32_t ref) const;
    size_t size() const { return entries_.size(); }

private:
    Entry* Find(const OffMeshLink& link);
    void Snap(Entry& e, std::vector<std::pair<int, int>>& columns);
    void RebuildColumns(std::vector<std::pair<int, int>> columns);
    void AddColumns(const Entry& e, std::vector<std::pair<int, int>>& columns) const;
    bool FindCon(const Entry& e, uint32_t& conRef) const;
    bool IsFar(const Entry& e) const;
    void JoinFar(Entry& e);
    void Check(Entry& e);
    unsigned short FlagsOf(const Entry& e) const;

    NavMeshSettings settings_;
    NavMeshData* data_ = nullptr;
    std::vector<Entry> entries_;
    unsigned int nextId_ = 1;
    // Arrays handed to the tile being built; they live until the next build.
    std::vector<float> verts_;
    std::vector<float> rads_;
    std::vector<unsigned short> flags_;
    std::vector<unsigned char> areas_;
    std::vector<unsigned char> dirs_;
    std::vector<unsigned int> ids_;
};

} // namespace engine
