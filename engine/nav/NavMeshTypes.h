#pragma once
// Values the navigation queries hand out: paths, sample hits, link data and
// the debug view of the mesh.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace engine {

class OffMeshLink;

// Area types 0..3 of the level geometry; a mask has bit (1 << area) set for each area it may use.
namespace NavArea {
inline constexpr int Walkable = 0;
inline constexpr int FlyingOnly = 3;
inline constexpr int Count = 4;
inline constexpr int AllAreas = -1;
inline constexpr int GroundMask = 7; // areas 0..2
inline constexpr int FlyingMask = 15; // areas 0..3
} // namespace NavArea

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A computed route: its corners from the (mapped) start to the end it reaches,
// and whether that end is the requested one.
class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const& { return corners_; }
    // A path read back by value (agent.path().corners()) hands its corners over: a reference
    // into it would dangle once the statement ends and read freed memory frames later.
    std::vector<Vector3> corners() && { return std::move(corners_); }
    NavMeshPathStatus status() const { return status_; }
    // Sum of the straight distances between consecutive corners.
    float Length() const;
    void ClearCorners();

private:
    friend class NavMeshSystem;
    friend class NavCrowd;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    // The polygons walked (links included); SetPath checks they still exist.
    std::vector<uint32_t> polygons_;
    Vector3 target_;
};

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = Mathf::Infinity;
    int mask = 0;       // area bit of the polygon found
    bool hit = false;
    uint32_t polygon = 0; // the polygon found, checked valid when hit
};

struct OffMeshLinkData {
    bool valid = false;
    bool activated = false;
    Vector3 startPos; // where the agent leaves the mesh, in its direction of travel
    Vector3 endPos;   // where it lands
    Ref<OffMeshLink> offMeshLink;
};

// Debug view: one walkable polygon, or one link (two vertices).
struct NavMeshPolygon {
    std::vector<Vector3> vertices;
    int area = 0;
    bool offMeshLink = false;
    bool enabled = true;
    uint32_t polygon = 0;
};

} // namespace engine
