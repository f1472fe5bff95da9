// The platform layer's own components and assets read from content.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace content_test;

namespace {

class EngineComponents : public ContentFixture {};

TEST_F(EngineComponents, RenderersCollidersAndSoundsReadTheirAssets) {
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
    EXPECT_FLOAT_EQ(mesh->sharedMaterial()->GetFloat("_Stealth"), 0.5f);
    auto* sphere = tower->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius, 2.5f);
    EXPECT_TRUE(sphere->isTrigger);
}

TEST_F(EngineComponents, AMissingSoundIsReportedAtItsField) {
    engine::AudioClip::SetDirectory(root + "/sounds");
    Write("scenes/Quiet.json", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"clip": "no_such_sound"}}]}]})");
    auto r = scenes().LoadSceneNow("Quiet");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message().find("clip"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("no_such_sound"), std::string::npos) << r.message();
}

} // namespace
