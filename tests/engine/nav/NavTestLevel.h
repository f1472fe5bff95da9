/*
 * Creates one game object per call, puts a navigation component on it and returns that component,
 * so that a test can change its fields or reach the object through it. None of the helpers calls
 * Build; the mesh follows from a later query, step or Build in the test.
 */
#pragma once
// Small levels built from code for the navigation tests: flat boxes whose top
// is at y = 0 unless given otherwise.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/object/GameObject.h"

namespace navtest {

using engine::Vector3;

// A slab from (minX, minZ) to (maxX, maxZ) with its top at `top`.
inline engine::NavMeshSource* Slab(float minX, float minZ, float maxX, float maxZ, int area = 0, float top = 0.0f,
                                   const char* name = "Ground") {
    auto* src = engine::GameObject::Create(name)->AddComponent<engine::NavMeshSource>();
    // AddBox takes a centre and a full size. Slab(-10, -3, -2, 3) gives centre (-6, -0.5, 0) and
    // size (8, 1, 6), one unit thick below the top.
    src->AddBox(Vector3((minX + maxX) * 0.5f, top - 0.5f, (minZ + maxZ) * 0.5f), Vector3(maxX - minX, 1.0f, maxZ - minZ),
                area);
    return src;
}

inline engine::NavMeshObstacle* Block(const Vector3& center, const Vector3& size, const char* name = "Tower") {
    auto* go = engine::GameObject::Create(name);
    // Placed before the component is added, so the obstacle never exists at the default position.
    go->transform().SetPosition(center);
    auto* o = go->AddComponent<engine::NavMeshObstacle>();
    o->SetSize(size);
    return o;
}

inline engine::NavMeshAgent* Walker(const Vector3& at, const char* name = "Unit") {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    return go->AddComponent<engine::NavMeshAgent>();
}

inline engine::OffMeshLink* Link(const Vector3& from, const Vector3& to, bool open = true, const char* name = "Link") {
    auto* go = engine::GameObject::Create(name);
    // Kept inactive while the end points are filled in, so the link does not go live with default
    // ends.
    go->SetActive(false);
    auto* link = go->AddComponent<engine::OffMeshLink>();
    link->startPoint = from;
    link->endPoint = to;
    link->SetActivated(open);
    go->SetActive(true);
    return link;
}

// Tells how far a route swings away from the line z = 0; a path without corners gives 0.
inline float MaxAbsZ(const engine::NavMeshPath& p) {
    float m = 0.0f;
    for (const Vector3& c : p.corners()) m = std::max(m, std::fabs(c.z));
    return m;
}

} // namespace navtest
