#pragma once
// A box or upright cylinder (in the object's space: centre, size or radius and
// height) that carves its footprint, widened by the agent radius, out of the
// mesh while it is enabled and carving. Moving, turning or rescaling the
// object re-carves it. A non-carving obstacle has no effect on navigation.
#include "engine/util/EnumNames.h"
#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

enum class NavMeshObstacleShape { Box, Cylinder };
template <> struct EnumNames<NavMeshObstacleShape> {
    static constexpr EnumName<NavMeshObstacleShape> values[] = {{NavMeshObstacleShape::Box, "Box"},
                                                                {NavMeshObstacleShape::Cylinder, "Cylinder"}};
};

class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape s);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; } // box
    void SetSize(const Vector3& s);
    float radius() const { return radius_; } // cylinder
    void SetRadius(float r);
    float height() const { return height_; } // cylinder
    void SetHeight(float h);
    bool carving() const { return carving_; }
    void SetCarving(bool carve);
    // Carved into the mesh now (false while waiting for a mesh, or when the obstacle limit was reached).
    bool isCarved() const { return carved_; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("shape", shape_);
        v("center", center_);
        v("size", size_);
        v("radius", radius_);
        v("height", height_);
        v("carving", carving_);
    }

private:
    friend class NavMeshCarver;
    void Changed();

    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool carving_ = true;
    bool carved_ = false;
    bool registered_ = false;
};

} // namespace engine
