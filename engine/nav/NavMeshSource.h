#pragma once
// Level geometry the navigation mesh is built from: boxes and triangle meshes
// in the object's local space, each with an area type (0..3, 3 = flying only).
// Triangles are walkable on their front side (clockwise seen from above, as the
// engine's meshes); box tops always are. The mesh is rebuilt lazily after any
// source is enabled, disabled or marked changed.
#include <vector>

#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

struct NavMeshGeometry;

struct NavMeshBox {
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    int area = 0;
    template <class V> void Fields(V& v) {
        v("center", center);
        v("size", size);
        v("area", area);
    }
};

struct NavMeshTriangles {
    std::vector<Vector3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle
    int area = 0;
    template <class V> void Fields(V& v) {
        v("vertices", vertices);
        v("triangles", triangles);
        v("area", area);
    }
};

class NavMeshSource : public Component {
public:
    std::vector<NavMeshBox> boxes;
    std::vector<NavMeshTriangles> meshes;

    NavMeshBox& AddBox(const Vector3& center, const Vector3& size, int area = 0);
    NavMeshTriangles& AddMesh(std::vector<Vector3> vertices, std::vector<int> triangles, int area = 0);
    // After editing the shapes or moving the object: the mesh is rebuilt before the next query.
    void MarkChanged();

    void OnEnable() override;
    void OnDisable() override;

    // Appends the shapes in world space; logs and skips bad ones.
    void AppendTo(NavMeshGeometry& out) const;

    template <class V> void Fields(V& v) {
        v("boxes", boxes);
        v("meshes", meshes);
    }
};

} // namespace engine
