/*
 * Fills the type registry and the field limit table that content reading consults.
 * RegisterEngineTypes ties each C++ type to the name content uses for it, then calls
 * RegisterEngineLimits for the numeric ranges. Both have to run before content is read, since a
 * type or range is looked up only when a value needs it. RegisterSampleTypes is a separate step
 * that the engine's registration does not call.
 */
#include "engine/content/EngineTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldLimits.h"
#include "engine/content/Register.h"
#include "engine/content/SampleTypes.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSceneSettings.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITooltip.h"

namespace engine {

void RegisterEngineTypes() {
    // The string, not the C++ name, is what content and messages show, so changing one breaks
    // files that use it.
    RegisterComponent<Transform>("Transform");

    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<BoxCollider>("BoxCollider");

    // For an asset, the name also completes short references: "Steel" in a Material* field is
    // looked up as type "Material", name "Steel". Without the registration, such a field demands
    // the "Type/name" form.
    RegisterAsset<Texture>("Texture");
    RegisterAsset<Material>("Material");
    RegisterAsset<Model>("Model");
    RegisterAsset<AnimatorController>("AnimatorController");
    RegisterAsset<Avatar>("Avatar");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterComponent<LineRenderer>("LineRenderer");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<TextMesh>("TextMesh");
    RegisterComponent<Light>("Light");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Animator>("Animator");

    RegisterComponent<AudioSource>("AudioSource");

    RegisterComponent<NavMeshSource>("NavMeshSource");
    RegisterComponent<NavMeshSceneSettings>("NavMeshSceneSettings");
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
    RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
    RegisterComponent<OffMeshLink>("OffMeshLink");

    RegisterComponent<UIRoot>("UIRoot");
    RegisterComponent<UIPanel>("UIPanel");
    RegisterComponent<UIWidget>("UIWidget");
    RegisterComponent<UILabel>("UILabel");
    RegisterComponent<UISprite>("UISprite");
    RegisterComponent<UITexture>("UITexture");
    RegisterComponent<UIButton>("UIButton");
    RegisterComponent<UIGrid>("UIGrid");
    RegisterComponent<UITable>("UITable");
    RegisterComponent<UIScrollView>("UIScrollView");
    RegisterComponent<UITooltip>("UITooltip");
    RegisterComponent<UIProgressBar>("UIProgressBar");

    RegisterEngineLimits();
}

// Limits are keyed by C++ type and field name, so a type needs no registration above to have them.
// The strings must match those passed in the type's Fields, because a limit under another name is
// never looked up. Repeating the call overwrites equal ranges and adds no entries.
void RegisterEngineLimits() {
    // Sizes: a negative one turns a collider inside out; beyond a million units nothing fits a level.
    constexpr double kFar = 1e6;
    // Both ends are allowed: a radius of 0 passes, while -0.5 is reported as "expected 0 to
    // 1e+06".
    LimitField<SphereCollider>("radius", 0, kFar);
    LimitField<CapsuleCollider>("radius", 0, kFar);
    LimitField<CapsuleCollider>("height", 0, kFar);
    // Each number of an array is tested by itself, so [2, -1, 2] is refused because of entry 1.
    LimitField<BoxCollider>("size", 0, kFar);
    // What the navigation mesh builder can work with: cells too small or tiles too large exhaust memory.
    LimitField<NavMeshSettings>("cellSize", 0.01, 100);
    // A lower bound of 0.01 rather than 0 also shuts out zero itself.
    LimitField<NavMeshSettings>("cellHeight", 0.01, 100);
    LimitField<NavMeshSettings>("agentRadius", 0, 1000);
    LimitField<NavMeshSettings>("agentHeight", 0.01, 1000);
    LimitField<NavMeshSettings>("agentClimb", 0, 1000);
    LimitField<NavMeshSettings>("agentSlope", 0, 90);
    LimitField<NavMeshSettings>("tileSize", 8, 255);
    LimitField<NavMeshSettings>("maxObstacles", 1, 65535);
    LimitField<NavMeshSettings>("maxAgents", 1, 10000);
    LimitField<NavMeshSettings>("queryExtents", 0, 1000);
}

// Kept apart from RegisterEngineTypes so that a program has to ask for these names.
void RegisterSampleTypes() {
    RegisterAsset<SampleAsset>("SampleAsset");
    RegisterComponent<SampleComponent>("SampleComponent");
}

} // namespace engine
