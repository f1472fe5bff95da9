/*
 * Cuts the shapes of carving obstacles out of the navigation mesh. Carve turns an obstacle's pose
 * and shape into one box or cylinder, Split breaks that up by the number of tiles it touches, and
 * Submit queues each piece on the tile cache. The entry keeps the piece references so that Uncarve
 * can release them. Adding and removing only queue work: the mesh changes when Flush runs, either
 * on request or because the queue has no more room.
 */
#include "engine/nav/NavMeshCarver.h"

#include <DetourNavMesh.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// The cache's update list holds 64 tiles; eight requests of at most eight tiles each fit.
constexpr int kMaxPendingRequests = 8;
// Bounds the halving: a box ends as at most 2^10 = 1024 pieces, a cylinder as 512, since turning
// it into a box uses one level.
constexpr int kMaxSplitDepth = 10;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

NavMeshCarver::Entry* NavMeshCarver::Find(const NavMeshObstacle& o) {
    for (Entry& e : entries_)
        if (e.owner.get() == &o) return &e;
    return nullptr;
}

void NavMeshCarver::Attach(NavMeshData* data) {
    data_ = data;
    // The count described requests to the previous cache; none of them carry over to the new one.
    pending_ = 0;
    for (Entry& e : entries_) {
        e.pieces.clear(); // they belonged to the previous cache
        if (e.owner) e.owner->carved_ = false;
    }
    // Without a mesh the entries stay, so that the next Attach can carve them.
    if (!data_) return;
    for (Entry& e : entries_)
        if (e.owner) Carve(e);
    Flush();
}

void NavMeshCarver::Add(NavMeshObstacle& obstacle) {
    if (Find(obstacle)) return;
    entries_.push_back(Entry{Ref<NavMeshObstacle>(&obstacle), {}, {}, {}, {}, false});
    Carve(entries_.back());
}

void NavMeshCarver::Remove(NavMeshObstacle& obstacle) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner.get() != &obstacle) continue;
        // Released before the erase, because the references to the pieces are kept in the entry.
        Uncarve(entries_[i]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void NavMeshCarver::Changed(NavMeshObstacle& obstacle) {
    if (Entry* e = Find(obstacle)) Carve(*e);
}

void NavMeshCarver::SyncTransforms() {
    for (Entry& e : entries_) {
        if (!e.owner || !e.owner->carving_) continue;
        const Transform& t = *e.owner->transform();
        if (t.position() != e.position || t.rotation() != e.rotation || t.lossyScale() != e.scale) Carve(e);
    }
}

int NavMeshCarver::pieceCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += static_cast<int>(e.pieces.size());
    return n;
}

void NavMeshCarver::Uncarve(Entry& e) {
    for (uint32_t ref : e.pieces) Release(ref);
    e.pieces.clear();
    if (e.owner) e.owner->carved_ = false;
}

// Needs a living owner. The result is all or nothing: carved_ becomes true only when every piece
// was accepted.
void NavMeshCarver::Carve(Entry& e) {
    Uncarve(e);
    NavMeshObstacle& o = *e.owner;
    const Transform& t = *o.transform();
    // Stored before any early return, so that SyncTransforms does not retry an obstacle that could
    // not be carved until it moves.
    e.position = t.position();
    e.rotation = t.rotation();
    e.scale = t.lossyScale();
    if (!data_ || !o.carving_) return;

    const NavMeshSettings& s = data_->settings;
    const Vector3 scale = Abs(e.scale);
    const Vector3 c = t.TransformPoint(o.center_);
    Piece p{};
    if (o.shape_ == NavMeshObstacleShape::Box) {
        const Vector3 size = Abs(Vector3::Scale(o.size_, scale));
        // Widened by the agent radius as the walls are; from an agent height below (no walking under it).
        const float bottom = c.y - size.y * 0.5f - s.agentHeight;
        // With size.y 2, c.y 1 and agentHeight 2 the box spans -2 to 2: centre 0, half height 2.
        const float top = c.y + size.y * 0.5f;
        p.box = true;
        p.center = Vector3(c.x, (bottom + top) * 0.5f, c.z);
        p.half = Vector3(size.x * 0.5f + s.agentRadius, (top - bottom) * 0.5f, size.z * 0.5f + s.agentRadius);
        // Only the turn about y is kept; a tilted obstacle carves an upright box.
        p.yaw = e.rotation.eulerAngles().y * Mathf::Deg2Rad;
        if (std::fabs(std::sin(2.0f * p.yaw)) < 1e-4f) { // a quarter turn: an axis-aligned box
            // At 90 degrees the sine is 1, so half sizes 3 by 1 become 1 by 3; at 180 it is 0 and
            // they stay.
            if (std::fabs(std::sin(p.yaw)) > 0.5f) std::swap(p.half.x, p.half.z);
            p.yaw = 0.0f;
        }
        // Tested on the size itself: the agent radius is already added to p.half, so an empty box
        // would otherwise pass the extent check below.
        if (!(size.x > 0.0f && size.z > 0.0f)) p.half = Vector3();
    } else {
        const float height = o.height_ * scale.y;
        // A cylinder stays round under uneven scale, so the larger horizontal factor is taken.
        const float radius = o.radius_ * std::max(scale.x, scale.z);
        p.box = false;
        p.center = Vector3(c.x, c.y - height * 0.5f - s.agentHeight, c.z);
        p.half = Vector3(radius > 0.0f ? radius + s.agentRadius : 0.0f, height + s.agentHeight, 0.0f);
        p.yaw = 0.0f;
    }
    if (!(p.half.x > 0.0f && p.half.y > 0.0f)) {
        Log::Warning("NavMeshObstacle '", o.gameObject()->name, "': its shape has no extent; it does not carve");
        return;
    }

    std::vector<Piece> pieces;
    Split(p, pieces, 0);
    for (const Piece& piece : pieces) {
        uint32_t ref = 0;
        if (!Submit(piece, ref)) {
            // Pieces already accepted are taken back, so the obstacle is not left half carved.
            Uncarve(e);
            if (!e.limitReported)
                Log::Error("NavMeshObstacle '", o.gameObject()->name, "': the obstacle limit (", s.maxObstacles,
                           " pieces) is reached; it does not carve");
            e.limitReported = true;
            return;
        }
        e.pieces.push_back(ref);
    }
    e.limitReported = false;
    o.carved_ = true;
}

// Has to use the same bounds as Detour does for the obstacle, or the count would not match the
// tiles it will touch.
int NavMeshCarver::TouchedTiles(const Piece& p) const {
    float bmin[3], bmax[3];
    if (!p.box) {
        bmin[0] = p.center.x - p.half.x, bmin[1] = p.center.y, bmin[2] = p.center.z - p.half.x;
        bmax[0] = p.center.x + p.half.x, bmax[1] = p.center.y + p.half.y, bmax[2] = p.center.z + p.half.x;
    } else {
        // Detour bounds a turned box by its circumscribed square.
        const float rx = p.yaw != 0.0f ? 1.41f * std::max(p.half.x, p.half.z) : p.half.x;
        const float rz = p.yaw != 0.0f ? rx : p.half.z;
        bmin[0] = p.center.x - rx, bmin[1] = p.center.y - p.half.y, bmin[2] = p.center.z - rz;
        bmax[0] = p.center.x + rx, bmax[1] = p.center.y + p.half.y, bmax[2] = p.center.z + rz;
    }
    dtCompressedTileRef tiles[64];
    int n = 0;
    data_->tileCache->queryTiles(bmin, bmax, tiles, &n, 64);
    return n;
}

void NavMeshCarver::Split(const Piece& p, std::vector<Piece>& out, int depth) const {
    if (depth >= kMaxSplitDepth || TouchedTiles(p) <= DT_MAX_TOUCHED_TILES) {
        out.push_back(p);
        return;
    }
    // Halves of a cylinder are not cylinders, but a square can be halved further. Base 0, height 4
    // and radius 6 give centre 2 and half sizes 6, 2, 6.
    if (!p.box) {
        // A cylinder wider than a few tiles carves its bounding square.
        Split(Piece{true, Vector3(p.center.x, p.center.y + p.half.y * 0.5f, p.center.z),
                    Vector3(p.half.x, p.half.y * 0.5f, p.half.x), 0.0f},
              out, depth + 1);
        return;
    }
    Piece a = p, b = p;
    Vector3 axis;
    // Cuts the longer side and shifts each half by its new half size: half.x 8 at yaw 0 gives two
    // boxes of 4, centred 4 to either side, which meet without a gap.
    if (p.half.x >= p.half.z) {
        a.half.x = b.half.x = p.half.x * 0.5f;
        axis = Vector3(std::cos(p.yaw), 0.0f, -std::sin(p.yaw)) * a.half.x; // the box's local x
    } else {
        a.half.z = b.half.z = p.half.z * 0.5f;
        axis = Vector3(std::sin(p.yaw), 0.0f, std::cos(p.yaw)) * a.half.z; // its local z
    }
    a.center = p.center + axis;
    b.center = p.center - axis;
    Split(a, out, depth + 1);
    Split(b, out, depth + 1);
}

bool NavMeshCarver::Submit(const Piece& p, uint32_t& ref) {
    if (pending_ >= kMaxPendingRequests) Flush();
    for (int attempt = 0; attempt < 2; ++attempt) {
        dtStatus st;
        dtObstacleRef r = 0;
        if (!p.box) {
            const float pos[3] = {p.center.x, p.center.y, p.center.z};
            st = data_->tileCache->addObstacle(pos, p.half.x, p.half.y, &r);
        } else if (p.yaw == 0.0f) {
            const float bmin[3] = {p.center.x - p.half.x, p.center.y - p.half.y, p.center.z - p.half.z};
            const float bmax[3] = {p.center.x + p.half.x, p.center.y + p.half.y, p.center.z + p.half.z};
            st = data_->tileCache->addBoxObstacle(bmin, bmax, &r);
        } else {
            const float center[3] = {p.center.x, p.center.y, p.center.z};
            const float half[3] = {p.half.x, p.half.y, p.half.z};
            st = data_->tileCache->addBoxObstacle(center, half, p.yaw, &r);
        }
        if (dtStatusSucceed(st)) {
            ref = r;
            ++pending_;
            return true;
        }
        // Removed pieces free their slots only once their tiles are rebuilt.
        Flush();
    }
    return false;
}

void NavMeshCarver::Release(uint32_t ref) {
    if (!data_) return;
    if (pending_ >= kMaxPendingRequests) Flush();
    // A full request queue refuses the removal; Flush empties it for the second try.
    if (dtStatusFailed(data_->tileCache->removeObstacle(ref))) {
        Flush();
        data_->tileCache->removeObstacle(ref);
    }
    ++pending_;
}

bool NavMeshCarver::Flush() {
    if (!data_ || pending_ == 0) return false;
    bool upToDate = false;
    bool reported = false;
    // One update call rebuilds at most one tile, so it is repeated until the cache reports
    // completion; the guard bounds the loop.
    for (int guard = 0; !upToDate && guard < 1000000; ++guard) {
        const dtStatus st = data_->tileCache->update(0.0f, data_->navMesh, &upToDate);
        if (dtStatusFailed(st) && !reported) {
            Log::Error("NavMesh: a tile could not be rebuilt after an obstacle change");
            reported = true;
        }
    }
    pending_ = 0;
    return true;
}

} // namespace engine
