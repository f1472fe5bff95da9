#pragma once
// The agents of the navigation mesh. DetourCrowd steers them (corridor,
// corners, velocity sampling against neighbours, integration); this layer
// plans whole routes itself, hands the crowd one leg at a time (a leg ends
// before each link, which the crowd never sees), traverses links, and puts
// the avoidance priority over the crowd: a lower number wins, so an agent does
// not give way to, nor is pushed by, agents with a higher number.
#include <cstdint>
#include <vector>

#include "engine/nav/NavMeshTypes.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMeshSystem;
class NavMeshData;
class NavMeshAgent;
struct NavMeshRouteState;

class NavCrowd {
public:
    explicit NavCrowd(NavMeshSystem& system);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // A new mesh (or none): the crowd is made again and the agents placed anew, keeping their destinations.
    void Attach(NavMeshData* data);
    void SetPredictionTime(float seconds);
    // One frame: placements, route requests, re-routes after mesh changes, steering, links, transforms.
    void Step(float dt);

    int Add(NavMeshAgent& agent);
    void Remove(int slot);

    // --- what NavMeshAgent forwards
    bool SetDestination(int slot, const Vector3& target);
    bool CalculatePath(int slot, const Vector3& target, NavMeshPath& path);
    bool SetPath(int slot, const NavMeshPath& path);
    void ResetPath(int slot);
    bool Warp(int slot, const Vector3& position);
    void CompleteOffMeshLink(int slot);
    void SetNextPosition(int slot, const Vector3& position);

    bool hasPath(int slot) const;
    bool pathPending(int slot) const;
    NavMeshPathStatus pathStatus(int slot) const;
    Vector3 destination(int slot) const;
    NavMeshPath path(int slot);
    float remainingDistance(int slot);
    NavMeshRouteState routeState(int slot);
    // Changes with anything that can change what the queries above answer for any agent; 0 while the
    // mesh waits for a rebuild. `prepare` applies pending obstacle moves first, as those queries do.
    uint64_t routeStamp(bool prepare);
    bool isOnNavMesh(int slot) const;
    bool isOnOffMeshLink(int slot) const;
    OffMeshLinkData currentOffMeshLinkData(int slot) const;
    Vector3 velocity(int slot) const;
    Vector3 nextPosition(int slot) const;
    int agentCount() const;
    // On (the default), the priority pass leaves alone, in its later rounds, agents that nothing
    // around has moved, and tests reach on side-by-side copies of the agents' places; off, it
    // works out every agent in every round straight from the crowd's agents, looking at every
    // index of the crowd: the reference for tests.
    void SetSkipSettled(bool on) { skipSettled_ = on; }
    // On (the default), an agent's route corners are found over the portals kept from its last ask;
    // off, by the library's string pull on every ask: the reference for tests.
    void SetReuseCorners(bool on);

private:
    struct Agent;
    // Defined inline with Agent, in NavCrowdAgent.h.
    inline Agent* Get(int slot);
    inline const Agent* Get(int slot) const;
    inline dtCrowdAgent* Crowd(const Agent& a) const;
    // The crowd's agent at an index, straight from its array.
    inline dtCrowdAgent* At(int index) const;
    int FilterFor(int areaMask);
    // Puts the agent at the mesh point nearest to `near` (its position less the base offset).
    bool Place(Agent& a, const Vector3& near, bool report);
    void Unplace(Agent& a);
    bool EnsureStart(Agent& a);
    bool Plan(Agent& a);
    bool Adopt(Agent& a, const std::vector<uint32_t>& polys, const Vector3& end, NavMeshPathStatus status);
    void Refill(Agent& a, bool force);
    bool RouteStillValid(Agent& a);
    void EnterLink(Agent& a);
    void LeaveLink(Agent& a);
    void PrepareParams(Agent& a, float dt);
    void ResolvePriorities(float dt);
    void Follow(Agent& a, float dt);
    void Corners(Agent& a);
    // The mesh point nearest to p within the query box, widened `reach` times across.
    bool MapPoint(const Vector3& p, int areaMask, uint32_t& ref, Vector3& onMesh, float reach = 1.0f) const;
    float FinalDistanceEstimate(const Agent& a) const;
    Vector3 VelocityOf(const Agent& a, const dtCrowdAgent& ag) const;
    void Dirty(Agent& a);
    void Touch();

    NavMeshSystem& system_;
    NavMeshData* data_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtCrowdAgent* agentArray_ = nullptr; // the crowd's agents, when they lie in one array
    std::vector<Agent> agents_;
    std::vector<int> slotOfCrowdIndex_;
    std::vector<int> placed_; // crowd indices in use, ascending
    std::vector<int> filterMasks_; // area mask of each crowd filter slot
    float predictionTime_ = 2.0f;
    uint64_t seenVersion_ = 0;
    uint64_t stamp_ = 0;
    bool limitReported_ = false;
    // Scratch of the priority pass, kept between frames.
    std::vector<int> walking_;
    std::vector<int> priority_;
    std::vector<float> disp_;
    std::vector<unsigned char> moved_; // by crowd index: pushed in the last round; all clear between passes
    // By crowd index: where each agent stands and its radius, side by side for the pair tests.
    struct Disc {
        float x, z, radius;
    };
    std::vector<Disc> discs_;
    std::vector<int> everyIndex_;
    std::vector<int> pushing_;
    bool skipSettled_ = true;
    // Scratch of the corner query, asked by every tower's target pick.
    std::vector<uint32_t> cornerPolys_;
    bool reuseCorners_ = true;
};

} // namespace engine
