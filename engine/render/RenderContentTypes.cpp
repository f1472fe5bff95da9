/*
 * Registers the render assets and visual components with the content system, each under a fixed
 * name.
 */
#include "engine/render/RenderContentTypes.h"

#include "engine/content/Register.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRenderTypes() {
    RegisterAsset<Texture>("Texture");
    RegisterAsset<Material>("Material");
    RegisterAsset<Model>("Model");
    RegisterAsset<AnimatorController>("AnimatorController");
    RegisterAsset<Avatar>("Avatar");
    // The two mesh renderers share their fields through ShapeRenderer but need separate names, as
    // they are distinct types. The common bases Renderer and ShapeRenderer are not registered
    // here.
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterComponent<LineRenderer>("LineRenderer");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<TextMesh>("TextMesh");
    RegisterComponent<Light>("Light");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Animator>("Animator");
}

} // namespace engine
