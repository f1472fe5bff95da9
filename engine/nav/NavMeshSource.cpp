/*
 * Turns the boxes and triangle meshes of one object into world-space triangles for the mesh build.
 * The component registers with the navigation system while enabled; edits only mark the mesh out
 * of date, and the system later calls AppendTo on each registered source. Bad shapes are logged
 * and left out one by one, so the rest still reach the build.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// An area outside the range falls back to Walkable instead of dropping the shape; what and index
// name the entry in the log.
int CheckedArea(int area, const NavMeshSource& src, const char* what, size_t index) {
    if (area >= 0 && area < NavArea::Count) return area;
    Log::Warning("NavMeshSource '", src.gameObject()->name, "': ", what, "[", index, "] has area ", area,
                 " outside 0..3; using 0");
    return NavArea::Walkable;
}
} // namespace

NavMeshBox& NavMeshSource::AddBox(const Vector3& center, const Vector3& size, int area) {
    boxes.push_back(NavMeshBox{center, size, area});
    MarkChanged();
    // The reference points into the vector, so the next AddBox may invalidate it. Edits made
    // through it need another MarkChanged.
    return boxes.back();
}

NavMeshTriangles& NavMeshSource::AddMesh(std::vector<Vector3> vertices, std::vector<int> triangles, int area) {
    meshes.push_back(NavMeshTriangles{std::move(vertices), std::move(triangles), area});
    MarkChanged();
    return meshes.back();
}

void NavMeshSource::MarkChanged() {
    // A disabled source is not registered, so its edits need no rebuild; OnEnable asks for one
    // later.
    if (isActiveAndEnabled())
        if (auto* sys = World::Of(*gameObject()).engine().FindSystem<NavMeshSystem>()) sys->MarkDirty();
}

void NavMeshSource::OnEnable() { World::Of(*gameObject()).engine().System<NavMeshSystem>().AddSource(*this); }

void NavMeshSource::OnDisable() {
    if (auto* sys = World::Of(*gameObject()).engine().FindSystem<NavMeshSystem>()) sys->RemoveSource(*this);
}

void NavMeshSource::AppendTo(NavMeshGeometry& out) const {
    const Transform& t = *transform();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const NavMeshBox& b = boxes[i];
        const int area = CheckedArea(b.area, *this, "boxes", i);
        const Vector3 h = b.size * 0.5f;
        // Written as a negated test so that NaN sizes are rejected too. A height of zero is
        // allowed: a flat box still has a walkable top.
        if (!(h.x > 0.0f && h.z > 0.0f && h.y >= 0.0f)) {
            Log::Warning("NavMeshSource '", gameObject()->name, "': boxes[", i, "] has no extent; skipped");
            continue;
        }
        // The bits of k pick the corner: 1 for +x, 2 for +y, 4 for +z. Corner 6 is therefore (-x,
        // +y, +z).
        Vector3 c[8];
        for (int k = 0; k < 8; ++k)
            c[k] = t.TransformPoint(b.center + Vector3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z));
        // The top (front side up, so walkable) and the four sides; the bottom adds nothing.
        const int faces[5][4] = {{2, 6, 7, 3}, {0, 2, 3, 1}, {1, 3, 7, 5}, {5, 7, 6, 4}, {4, 6, 2, 0}};
        // Each face is split along the diagonal from its first corner: the top 2, 6, 7, 3 gives
        // 2-6-7 and 2-7-3, keeping its winding.
        for (const auto& f : faces) {
            out.AddTriangle(c[f[0]], c[f[1]], c[f[2]], area);
            out.AddTriangle(c[f[0]], c[f[2]], c[f[3]], area);
        }
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const NavMeshTriangles& m = meshes[i];
        const int area = CheckedArea(m.area, *this, "meshes", i);
        if (m.triangles.size() % 3 != 0)
            Log::Warning("NavMeshSource '", gameObject()->name, "': meshes[", i, "] has ", m.triangles.size(),
                         " indices, not a multiple of 3; the rest is ignored");
        bool badIndex = false;
        // Adding to k rather than subtracting from the unsigned size keeps an empty list from
        // wrapping around. With 7 indices, k takes 0 and 3 and the last index is left over.
        for (size_t k = 0; k + 2 < m.triangles.size(); k += 3) {
            const int a = m.triangles[k], b = m.triangles[k + 1], c = m.triangles[k + 2];
            const int n = static_cast<int>(m.vertices.size());
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                // Only noted here, so a mesh with many bad triangles logs one line.
                badIndex = true;
                continue;
            }
            out.AddTriangle(t.TransformPoint(m.vertices[static_cast<size_t>(a)]),
                            t.TransformPoint(m.vertices[static_cast<size_t>(b)]),
                            t.TransformPoint(m.vertices[static_cast<size_t>(c)]), area);
        }
        if (badIndex)
            Log::Warning("NavMeshSource '", gameObject()->name, "': meshes[", i,
                         "] has vertex indices out of range; those triangles are skipped");
    }
}

} // namespace engine
