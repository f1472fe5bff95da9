/*
 * Puts off-mesh links into the navigation mesh and keeps them joined while tiles are rebuilt. The
 * tile cache calls process for a tile being built, which hands over the entries as Detour
 * connections; an entry's id travels along and later finds the polygon again. Attach, Add and
 * Remove rebuild the affected tile columns and then run Sweep, because a rebuild replaces polygon
 * references and Detour joins only neighbouring tiles. JoinFar links the longer ones by hand.
 * Check comes last, since before Sweep a long link would look unlanded.
 */
#include "engine/nav/NavMeshLinks.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFlags.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr int kMaxLayers = 32;

std::string NameOf(const Ref<OffMeshLink>& link) {
    return link ? link->gameObject()->name : std::string("?");
}

// Detour hands out tiles as const; the mesh owns them and they are writable.
dtMeshTile* Writable(const dtMeshTile* t) { return const_cast<dtMeshTile*>(t); }

// With onlyRef set, drops the links to that polygon; with 0, every link whose target no longer
// exists. Freed slots return to the tile's free list.
void DropLinks(dtMeshTile* tile, dtPoly* poly, const dtNavMesh& nav, uint32_t onlyRef) {
    unsigned int* at = &poly->firstLink;
    while (*at != DT_NULL_LINK) {
        dtLink& link = tile->links[*at];
        const bool drop = onlyRef ? link.ref == onlyRef : !nav.isValidPolyRef(link.ref);
        if (drop) {
            // Saved before *at is overwritten, or the slot would be lost. at itself stays, as it
            // now names the next link to test.
            const unsigned int index = *at;
            *at = link.next;
            link.next = tile->linksFreeList;
            tile->linksFreeList = index;
        } else {
            at = &link.next;
        }
    }
}

// The slot still holds old values, so the caller fills in every field. DT_NULL_LINK means the
// tile's fixed pool is used up.
unsigned int AllocLink(dtMeshTile* tile) {
    if (tile->linksFreeList == DT_NULL_LINK) return DT_NULL_LINK;
    const unsigned int index = tile->linksFreeList;
    tile->linksFreeList = tile->links[index].next;
    return index;
}

// Ignores height, so each layer of a column is offered the link; eps lets a point on a border
// count for both tiles.
bool Inside(const Vector3& p, const float* bmin, const float* bmax, float eps) {
    return p.x >= bmin[0] - eps && p.x <= bmax[0] + eps && p.z >= bmin[2] - eps && p.z <= bmax[2] + eps;
}

} // namespace

// A closed link stays in the mesh and is hidden from PlanFilter by kDisabled: area 2 closed gives
// 0x0004 | 0x0100 | 0x8000 = 0x8104.
unsigned short NavMeshLinks::FlagsOf(const Entry& e) const {
    return static_cast<unsigned short>(navflags::ForArea(e.area) | navflags::kLink | (e.activated ? 0 : navflags::kDisabled));
}

void NavMeshLinks::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = navflags::ForArea(navflags::AreaOfDetour(polyAreas[i]));
    params->buildBvTree = true;

    // params keeps bare pointers that Detour reads after this returns, so the arrays are members
    // and not locals.
    verts_.clear();
    rads_.clear();
    flags_.clear();
    areas_.clear();
    dirs_.clear();
    ids_.clear();
    // This radius is also the landing tolerance in JoinFar. Cell size 0.2 and agent radius 0.6
    // give 0.6; an agent radius of 0.1 gives 0.4.
    const float rad = std::max(settings_.cellSize * 2.0f, settings_.agentRadius);
    for (const Entry& e : entries_) {
        // A link landing here is passed too: the tile then keeps room to join it.
        if (!Inside(e.start, params->bmin, params->bmax, settings_.cellSize) &&
            !Inside(e.end, params->bmin, params->bmax, settings_.cellSize))
            continue;
        for (const Vector3* p : {&e.start, &e.end}) {
            verts_.push_back(p->x);
            verts_.push_back(p->y);
            verts_.push_back(p->z);
        }
        rads_.push_back(rad);
        flags_.push_back(FlagsOf(e));
        areas_.push_back(navflags::DetourArea(e.area));
        dirs_.push_back(e.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
        ids_.push_back(e.id);
    }
    params->offMeshConCount = static_cast<int>(ids_.size());
    params->offMeshConVerts = verts_.data();
    params->offMeshConRad = rads_.data();
    params->offMeshConFlags = flags_.data();
    params->offMeshConAreas = areas_.data();
    params->offMeshConDir = dirs_.data();
    params->offMeshConUserID = ids_.data();
}

NavMeshLinks::Entry* NavMeshLinks::Find(const OffMeshLink& link) {
    for (Entry& e : entries_)
        if (e.owner.get() == &link) return &e;
    return nullptr;
}

void NavMeshLinks::AddColumns(const Entry& e, std::vector<std::pair<int, int>>& columns) const {
    for (const Vector3* p : {&e.start, &e.end}) {
        int tx, ty;
        if (data_->TileAt(*p, tx, ty)) columns.emplace_back(tx, ty);
    }
}

void NavMeshLinks::RebuildColumns(std::vector<std::pair<int, int>> columns) {
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    for (const auto& [tx, ty] : columns) data_->tileCache->buildNavMeshTilesAt(tx, ty, data_->navMesh);
}

// An end with no polygon in reach stays where it is. Columns are recorded before the first move
// and after the last: the old ones may still hold the connection, the new ones have to receive it.
void NavMeshLinks::Snap(Entry& e, std::vector<std::pair<int, int>>& columns) {
    const dtQueryFilter filter = navflags::PlanFilter(NavArea::AllAreas);
    const float ext[3] = {settings_.queryExtents.x, settings_.queryExtents.y, settings_.queryExtents.z};
    bool moved = false;
    for (Vector3* p : {&e.start, &e.end}) {
        const float pos[3] = {p->x, p->y, p->z};
        float nearest[3];
        if (!navflags::FindNearest(*data_->query, pos, ext, filter, nearest)) continue;
        const Vector3 q(nearest[0], nearest[1], nearest[2]);
        if ((q - *p).sqrMagnitude() > 1e-6f) {
            if (!moved) AddColumns(e, columns);
            *p = q;
            moved = true;
        }
    }
    if (moved) AddColumns(e, columns);
}

void NavMeshLinks::Attach(NavMeshData* data) {
    data_ = data;
    if (!data_) return;
    std::vector<std::pair<int, int>> columns;
    for (Entry& e : entries_) {
        e.reported = false;
        e.conRef = e.landRef = 0;
        Snap(e, columns);
    }
    RebuildColumns(std::move(columns));
    Sweep();
    for (Entry& e : entries_) Check(e);
}

void NavMeshLinks::Add(OffMeshLink& link) {
    if (Find(link)) return;
    Entry e;
    e.owner = Ref<OffMeshLink>(&link);
    e.id = nextId_++;
    e.start = link.StartPosition();
    e.end = link.EndPosition();
    e.biDirectional = link.biDirectional;
    e.area = link.area;
    // ForArea and DetourArea keep just the low two bits, so an unchecked 5 would silently become
    // area 1.
    if (e.area < 0 || e.area >= NavArea::Count) {
        Log::Warning("OffMeshLink '", link.gameObject()->name, "': area ", e.area, " outside 0..3; using 0");
        e.area = NavArea::Walkable;
    }
    e.activated = link.activated();
    entries_.push_back(e);
    if (!data_) return;
    Entry& added = entries_.back();
    std::vector<std::pair<int, int>> columns;
    // The new link is in no tile yet, so its columns need building even if Snap moves nothing.
    AddColumns(added, columns);
    Snap(added, columns);
    RebuildColumns(std::move(columns));
    Sweep();
    Check(added);
}

void NavMeshLinks::Remove(OffMeshLink& link) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner.get() != &link) continue;
        const Entry gone = entries_[i];
        // Erased before the rebuild, because process writes whatever is in entries_; the copy
        // still tells which columns to rebuild.
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        if (data_) {
            std::vector<std::pair<int, int>> columns;
            AddColumns(gone, columns);
            RebuildColumns(std::move(columns));
            Sweep();
        }
        return;
    }
}

// Writes the flags straight into the polygon, without a rebuild; the stored value gives later
// rebuilds the same flags.
void NavMeshLinks::SetActivated(OffMeshLink& link) {
    Entry* e = Find(link);
    if (!e) return;
    e->activated = link.activated();
    uint32_t conRef = 0;
    if (data_ && FindCon(*e, conRef)) data_->navMesh->setPolyFlags(conRef, FlagsOf(*e));
}

bool NavMeshLinks::FindCon(const Entry& e, uint32_t& conRef) const {
    int tx, ty;
    // Detour stores a connection in the tile of its start, so the end's column is not searched.
    if (!data_->TileAt(e.start, tx, ty)) return false;
    const dtMeshTile* tiles[kMaxLayers];
    const int n = data_->navMesh->getTilesAt(tx, ty, tiles, kMaxLayers);
    for (int t = 0; t < n; ++t) {
        for (int i = 0; i < tiles[t]->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tiles[t]->offMeshCons[i];
            if (con.userId != e.id) continue;
            conRef = data_->navMesh->getPolyRefBase(tiles[t]) | static_cast<dtPolyRef>(con.poly);
            return true;
        }
    }
    return false;
}

// Detour joins connections between neighbouring tiles itself. From column (2, 3), an end in (3, 4)
// is near and one in (4, 3) is far.
bool NavMeshLinks::IsFar(const Entry& e) const {
    int sx, sy, ex, ey;
    data_->TileAt(e.start, sx, sy);
    data_->TileAt(e.end, ex, ey);
    return std::abs(ex - sx) > 1 || std::abs(ey - sy) > 1;
}

void NavMeshLinks::Sweep() {
    if (!data_) return;
    for (Entry& e : entries_)
        if (IsFar(e)) JoinFar(e);
}

// Can be repeated: stale links go first, and a landing that is still valid ends the work. Detour
// clears links to a removed tile just in its neighbours, so a distant back link is removed here.
void NavMeshLinks::JoinFar(Entry& e) {
    const dtNavMesh& nav = *data_->navMesh;
    // A back link from an earlier landing polygon into a replaced link polygon goes first.
    const dtMeshTile* landTile = nullptr;
    const dtPoly* landPoly = nullptr;
    if (e.landRef && e.conRef && dtStatusSucceed(nav.getTileAndPolyByRef(e.landRef, &landTile, &landPoly)) &&
        !nav.isValidPolyRef(e.conRef))
        DropLinks(Writable(landTile), const_cast<dtPoly*>(landPoly), nav, e.conRef);

    uint32_t conRef = 0;
    if (!FindCon(e, conRef)) return;
    const dtMeshTile* conTile = nullptr;
    const dtPoly* conPolyC = nullptr;
    nav.getTileAndPolyByRef(conRef, &conTile, &conPolyC);
    dtMeshTile* tile = Writable(conTile);
    dtPoly* conPoly = const_cast<dtPoly*>(conPolyC);
    DropLinks(tile, conPoly, nav, 0);
    if (conPoly->firstLink == DT_NULL_LINK) return; // its start is not joined: nothing to land
    for (unsigned int l = conPoly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
        if (tile->links[l].edge == 1) return; // landed and still valid

    const dtOffMeshConnection* con = nav.getOffMeshConnectionByRef(conRef);
    const dtQueryFilter filter = navflags::PlanFilter(NavArea::AllAreas);
    const float ext[3] = {con->rad, settings_.agentClimb + settings_.cellHeight, con->rad};
    float nearest[3];
    const dtPolyRef landRef = navflags::FindNearest(*data_->query, &con->pos[3], ext, filter, nearest);
    if (!landRef) return;
    // The search box is square, the reach a circle: with rad 0.5, an offset of 0.4 by 0.4 fits the
    // box, but 0.32 exceeds 0.25.
    if (dtSqr(nearest[0] - con->pos[3]) + dtSqr(nearest[2] - con->pos[5]) > dtSqr(con->rad)) return;
    if (dtStatusFailed(nav.getTileAndPolyByRef(landRef, &landTile, &landPoly))) return;

    // Taken before the vertex is moved, so a full tile leaves the end point unchanged.
    const unsigned int out = AllocLink(tile);
    if (out == DT_NULL_LINK) return;
    // The second vertex is the connection's end; it is put on the landing point so that paths
    // leave the link on the ground.
    dtVcopy(&tile->verts[conPoly->verts[1] * 3], nearest);
    dtLink& toLand = tile->links[out];
    toLand.ref = landRef;
    toLand.edge = 1;
    // 0xff marks a link that lies on no tile border, so Detour does not clamp its portal with bmin
    // and bmax.
    toLand.side = 0xff;
    toLand.bmin = toLand.bmax = 0;
    toLand.next = conPoly->firstLink;
    conPoly->firstLink = out;
    // Without a back link, a one-way connection cannot be entered from its landing.
    if (con->flags & DT_OFFMESH_CON_BIDIR) {
        dtMeshTile* lt = Writable(landTile);
        const unsigned int back = AllocLink(lt);
        if (back != DT_NULL_LINK) {
            dtPoly* lp = const_cast<dtPoly*>(landPoly);
            dtLink& toCon = lt->links[back];
            toCon.ref = conRef;
            toCon.edge = 0xff;
            toCon.side = 0xff;
            toCon.bmin = toCon.bmax = 0;
            toCon.next = lp->firstLink;
            lp->firstLink = back;
        }
    }
    e.conRef = conRef;
    e.landRef = landRef;
}

// Attach clears reported, so a link warns at most once per mesh. If neither end is joined, the
// start is named.
void NavMeshLinks::Check(Entry& e) {
    if (e.reported) return;
    uint32_t conRef = 0;
    bool startJoined = false, endJoined = false;
    if (FindCon(e, conRef)) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        data_->navMesh->getTileAndPolyByRef(conRef, &tile, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            if (tile->links[l].edge == 0) startJoined = true;
            if (tile->links[l].edge == 1) endJoined = true;
        }
    }
    if (startJoined && endJoined) return;
    e.reported = true;
    const Vector3& p = startJoined ? e.end : e.start;
    Log::Warning("OffMeshLink '", NameOf(e.owner), "': its ", startJoined ? "end" : "start", " (", p.x, ", ", p.y, ", ",
                 p.z, ") is not on the navigation mesh; the link is not used");
}

Ref<OffMeshLink> NavMeshLinks::OwnerOfPolygon(uint32_t ref) const {
    if (!data_) return {};
    const dtOffMeshConnection* con = data_->navMesh->getOffMeshConnectionByRef(ref);
    if (!con) return {};
    for (const Entry& e : entries_)
        if (e.id == con->userId) return e.owner;
    return {};
}

// Also true for ground polygons, whose flags hold no kDisabled; a reference to a replaced tile
// fails the lookup and counts as closed.
bool NavMeshLinks::IsOpen(uint32_t ref) const {
    unsigned short flags = 0;
    return data_ && dtStatusSucceed(data_->navMesh->getPolyFlags(ref, &flags)) && !(flags & navflags::kDisabled);
}

} // namespace engine
