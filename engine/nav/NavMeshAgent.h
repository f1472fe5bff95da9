#pragma once
// An object that walks the navigation mesh. While enabled it stands on the
// mesh (placed at its transform, less baseOffset) and the transform follows it
// every frame. A destination is planned at the next navigation update (in the
// frame it was set when set from Update); CalculatePath and SetPath act at once.
// The editor fields below are read at every navigation update.
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

class NavCrowd;

// What a target pick asks of a walking unit, in one look-up: isOnNavMesh, pathPending and,
// only when on the mesh and not pending, remainingDistance (infinity otherwise).
struct NavMeshRouteState {
    bool onNavMesh = false;
    bool pending = false;
    float remaining = Mathf::Infinity;
};

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second the object turns toward its heading
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f; // stops this far (along the path) from the destination
    bool autoBraking = true;       // slows down so as to stop there
    float radius = 0.5f;           // for avoidance; the mesh keeps the build's agent radius from walls
    float height = 2.0f;
    float baseOffset = 0.0f;       // the object stands this far above its point on the mesh
    int avoidancePriority = 50;    // 0..99: an agent gives way only to lower numbers
    int areaMask = NavArea::AllAreas;
    bool autoTraverseOffMeshLink = true; // off: the agent waits on a link until CompleteOffMeshLink
    // Stopped agents keep their path and brake to a halt (not an editor field).
    bool isStopped = false;

    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    // A path from the agent to target over its area mask, computed now; true when complete or partial.
    bool CalculatePath(const Vector3& target, NavMeshPath& path);
    // Follows a computed path; a path over areas outside the mask is planned again with the mask.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Puts the agent at the mesh point nearest to position and clears its path.
    bool Warp(const Vector3& position);
    // Lands the agent at the end of the link it stands on.
    void CompleteOffMeshLink();

    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // The rest of the route, from the agent's position on; while a new one is pending, the
    // route the agent still walks.
    NavMeshPath path() const;
    // Along the rest of that route; infinity while no route is known.
    float remainingDistance() const;
    NavMeshRouteState routeState() const;
    // Changes whenever any agent's route, place or pending state may have (see NavCrowd::routeStamp):
    // an answer kept under one stamp holds until the stamp changes. 0 when no answer may be kept.
    uint64_t routeStamp(bool prepareMesh = false) const;
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    OffMeshLinkData currentOffMeshLinkData() const;
    Vector3 velocity() const;
    // The agent's simulated position (the transform's once it followed), base offset included.
    Vector3 nextPosition() const;
    void SetNextPosition(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
        v("autoBraking", autoBraking);
        v("radius", radius);
        v("height", height);
        v("baseOffset", baseOffset);
        v("avoidancePriority", avoidancePriority);
        v("areaMask", areaMask);
        v("autoTraverseOffMeshLink", autoTraverseOffMeshLink);
    }

private:
    bool Registered(const char* what) const;
    NavCrowd* crowd_ = nullptr;
    int slot_ = -1;
};

} // namespace engine
