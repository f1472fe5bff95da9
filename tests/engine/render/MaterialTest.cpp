/*
 * Checks that renderers share a material until one asks for its own, and how a material stores its
 * values. `SetSharedMaterial` hands over a shared pointer; the first `material()` call replaces it
 * with a copy for that renderer, and later writes go to that copy. The last test works on bare
 * materials and needs no engine.
 */
#include <gtest/gtest.h>

#include "engine/object/World.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialTest : public testing_support::EngineFixture {};

TEST_F(MaterialTest, InstanceIsMadeOnFirstAccessAndLeavesTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>("Tower");
    shared->SetColor("_EmissionColor", Color::black());
    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // This call has a lasting effect: it makes the copy and puts it in place of the shared
    // material. Code that only wants to read should use `sharedMaterial()`.
    auto mine = a->material();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, shared);
    EXPECT_EQ(mine->name, "Tower (Instance)");
    mine->SetColor("_EmissionColor", Color::red());
    mine->EnableKeyword("_EMISSION");

    EXPECT_EQ(a->sharedMaterial(), mine) << "the instance becomes the renderer's material";
    EXPECT_EQ(a->material(), mine) << "one instance per renderer";
    EXPECT_TRUE(a->hasInstanceMaterial());
    // Both the colour and the keyword were changed on the instance, so neither may show up in the
    // shared material or, through it, in `b`.
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::black());
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_FALSE(b->hasInstanceMaterial());
}

TEST_F(MaterialTest, AssigningASharedMaterialEndsTheInstance) {
    auto white = std::make_shared<Material>("White");
    auto stealth = std::make_shared<Material>("Stealth");
    auto* r = Make()->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(white);
    auto first = r->material();

    r->SetSharedMaterial(stealth);
    EXPECT_FALSE(r->hasInstanceMaterial());
    auto second = r->material();
    // `first` still holds the old instance, so its address cannot be reused and different pointers
    // really mean a new copy.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->name, "Stealth (Instance)");
}

TEST_F(MaterialTest, RendererWithoutMaterialHasNoInstance) {
    auto* r = Make()->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // With nothing to copy the result is null, not an empty material, so callers have to check it.
    EXPECT_EQ(r->material(), nullptr);
}

TEST_F(MaterialTest, CopiesOfAnObjectShareTheMaterialUntilTheyAskForTheirOwn) {
    auto shared = std::make_shared<Material>("Unit");
    GameObject* original = Make("unit");
    original->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    // Copying an object copies the reference to its material, not the material.
    GameObject* copy = Instantiate(*original);
    auto* r = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), shared);
    // The copied renderer gets its instance here. The zeros below are what an unset float reads
    // as, so they show that the write reached neither the shared material nor the original.
    r->material()->SetFloat("_Stealth", 0.847f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Stealth"), 0.0f);
    EXPECT_FLOAT_EQ(original->GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat("_Stealth"), 0.0f);
}

TEST(MaterialProperties, DefaultsAndUpdates) {
    Material m("m");
    EXPECT_FALSE(m.HasProperty("_Stealth"));
    // Reading a property that was never set is allowed and gives a default: 0 for floats, clear
    // for colours other than the main one, scale 1 and offset 0 for textures.
    EXPECT_FLOAT_EQ(m.GetFloat("_Stealth"), 0.0f);
    EXPECT_EQ(m.color(), Color::white()) << "an unset main colour is white";
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::clear());
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0, 0));

    m.SetFloat("_Stealth", 0.403f);
    m.SetFloat("_Stealth", 0.5f);
    EXPECT_TRUE(m.HasProperty("_Stealth"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Stealth"), 0.5f);

    m.EnableKeyword("_EMISSION");
    // Enabling twice keeps a single entry, so one disable is enough to turn the keyword off.
    m.EnableKeyword("_EMISSION");
    EXPECT_EQ(m.keywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

    m.SetMainTextureScale({4, 1});
    m.SetMainTextureOffset({-0.5f, 0});
    m.SetTextureOffset("_BumpMap", {0.25f, 0});
    // The main texture calls are shorthand for the entry named `_MainTex`, so both ways must read
    // the same value.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(4, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(-0.5f, 0));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0.25f, 0));
    // Only the offset of `_BumpMap` was set; its scale must still be the default and not zero.
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vector2(1, 1));

    auto copy = Material::Copy(m);
    copy->SetFloat("_Stealth", 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Stealth"), 0.5f);
    // A plain copy keeps the name as it is; the "(Instance)" ending comes from the renderer's
    // `material()`.
    EXPECT_EQ(copy->name, "m");
}

} // namespace
