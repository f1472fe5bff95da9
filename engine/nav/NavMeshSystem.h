#pragma once
// The navigation service of one engine: builds the mesh from the enabled
// NavMeshSource components (lazily, or at Build()), keeps obstacles carved and
// links in place, answers queries and moves the agents each frame (after
// Update and its routines, before tweens and LateUpdate).
//
// Every query first brings the mesh up to date: a rebuild when sources
// changed, then the tile cache until every obstacle change is carved, so a
// query sees obstacles added earlier in the same frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/Ref.h"

namespace engine {

class Engine;
class NavMeshSource;
class NavMeshObstacle;
class NavMeshAgent;
class OffMeshLink;
class NavMeshData;
class NavMeshLinks;
class NavMeshCarver;
class NavCrowd;

class NavMeshSystem : public EngineSystem {
public:
    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;
    int Order() const override { return -100; }
    void Tweens() override;

    // --- building
    const NavMeshSettings& settings() const { return settings_; }
    // Takes effect at the next build (the mesh is marked for rebuilding).
    void SetSettings(const NavMeshSettings& settings);
    // Builds now from the enabled sources; false, with one log line, when no mesh results.
    bool Build();
    // Sources changed: the mesh is rebuilt before the next query or frame.
    void MarkDirty();
    // Builds when needed, carves pending obstacle changes; false when there is no mesh.
    bool Prepare();
    bool hasMesh() const { return data_ != nullptr; }
    // Sources changed since the last build.
    bool isDirty() const { return dirty_; }
    // Changes whenever polygons are rebuilt or links open or close.
    uint64_t meshVersion() const { return version_; }
    int tileCount() const;
    int carvedPieceCount() const;

    // --- queries
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    float avoidancePredictionTime() const { return predictionTime_; }
    void SetAvoidancePredictionTime(float seconds);
    // Every walkable polygon and link of the current mesh (for a debug overlay).
    std::vector<NavMeshPolygon> DebugPolygons();

    // --- registration, called by the components
    void AddSource(NavMeshSource& source);
    void RemoveSource(NavMeshSource& source);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void ObstacleChanged(NavMeshObstacle& obstacle);
    void AddLink(OffMeshLink& link);
    void RemoveLink(OffMeshLink& link);
    void LinkActivationChanged(OffMeshLink& link);
    NavCrowd& crowd() { return *crowd_; }

    // --- internal service of the agents
    NavMeshLinks& links() { return *links_; }

private:
    void Rebuild();
    void AfterCarve();

    Engine& engine_;
    NavMeshSettings settings_;
    std::unique_ptr<NavMeshData> data_;
    std::unique_ptr<NavMeshLinks> links_;
    std::unique_ptr<NavMeshCarver> carver_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<Ref<NavMeshSource>> sources_;
    bool dirty_ = true;
    bool building_ = false;
    uint64_t version_ = 1;
    float predictionTime_ = 2.0f;
    // Scratch of the path query, kept so that a query neither allocates nor clears them.
    std::vector<uint32_t> routeScratch_;
    std::vector<float> cornerScratch_;
};

} // namespace engine
