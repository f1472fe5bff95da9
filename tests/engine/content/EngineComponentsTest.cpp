// The platform layer's own components and assets read from content.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace content_test;

namespace {

class EngineComponents : public ContentFixture {};

TEST_F(EngineComponents, RenderersCollidersAndSoundsReadTheirAssets) {
    // The folder gives the asset's type and the file its name, so the scene's "sharedMaterial":
    // "Glow" leads to this file without any path.
    Write("assets/Material/Glow.json", R"({"shader": "unlit", "floats": [{"name": "_Stealth", "value": 0.5}]})");
    Write("scenes/Arena.json", R"({"objects": [{"name": "Tower", "layer": 9, "components": [
        {"type": "MeshRenderer", "fields": {"sharedMaterial": "Glow"}},
        {"type": "SphereCollider", "fields": {"radius": 2.5, "isTrigger": true}}]}]})");
    auto r = scenes().LoadSceneNow("Arena");
    ASSERT_TRUE(r.ok()) << r.message();
    engine::GameObject* tower = engine::GameObject::Find("Tower");
    ASSERT_NE(tower, nullptr);
    auto* mesh = tower->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->sharedMaterial(), nullptr);
    EXPECT_EQ(mesh->sharedMaterial()->name, "Glow");
    // The value is found by the name in the "floats" list, so this covers the entry as well as the
    // reference to the material.
    EXPECT_FLOAT_EQ(mesh->sharedMaterial()->GetFloat("_Stealth"), 0.5f);
    auto* sphere = tower->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius, 2.5f);
    EXPECT_TRUE(sphere->isTrigger);
}

TEST_F(EngineComponents, AMissingSoundIsReportedAtItsField) {
    // Has to be set before the load, which is when the clip is looked up. The test puts nothing in
    // this folder, so the lookup cannot succeed.
    engine::AudioClip::SetDirectory(root + "/sounds");
    Write("scenes/Quiet.json", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"clip": "no_such_sound"}}]}]})");
    auto r = scenes().LoadSceneNow("Quiet");
    ASSERT_FALSE(r.ok());
    // Looks just for the field and the sound's name, which leaves the rest of the wording free to
    // change.
    EXPECT_NE(r.message().find("clip"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("no_such_sound"), std::string::npos) << r.message();
}

TEST_F(EngineComponents, ALevelsWalkableGroundBuildsItsNavigationMesh) {
    // The ground is one box: a centre at y = -0.5 with a height of 1 puts its top at y = 0, and
    // sides of 20 make it reach from -10 to 10 in x and z.
    Write("scenes/Field.json", R"({"objects": [
        {"name": "Settings", "components": [{"type": "NavMeshSceneSettings", "fields": {"settings": {"agentRadius": 0.3}}}]},
        {"name": "Ground", "components": [{"type": "NavMeshSource", "fields": {
            "boxes": [{"center": [0, -0.5, 0], "size": [20, 1, 20], "area": 0}]}}]}]})");
    auto r = scenes().LoadSceneNow("Field");
    ASSERT_TRUE(r.ok()) << r.message();
    engine::NavMeshHit hit;
    ASSERT_TRUE(engine::NavMesh::SamplePosition({2, 0.5f, 3}, hit, 2.0f, -1));
    // The start point is half a unit above the ground, so a correct sample keeps x and drops y to
    // about 0. The mesh only approximates the box, hence the tolerance.
    EXPECT_NEAR(hit.position.x, 2.0f, 0.3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    engine::NavMeshPath path;
    // An agent radius of 0.3 trims about that much from the edges, leaving ground out to roughly
    // 9.7, so both ends at 5 lie well inside and the path can be complete.
    EXPECT_TRUE(engine::NavMesh::CalculatePath({-5, 0, -5}, {5, 0, 5}, -1, path));
    EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
}

} // namespace
