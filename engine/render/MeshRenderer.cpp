/*
 * Expands a renderer's shape into a flat list of placed primitives, builds objects for single
 * shapes, and merges several renderers into one model. CombineChildren collects the renderers and
 * passes them to CombineMeshes, which reads each one through Parts and gives the new model to the
 * target.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

std::vector<ModelPart> ShapeRenderer::Parts() const {
    switch (shape) {
    case MeshShape::None: return {};
    // Returns a copy, so callers may change the parts without touching a shared model. A Model
    // shape with no model gives no parts.
    case MeshShape::Model: return model ? model->parts : std::vector<ModelPart>{};
    default: return {ModelPart{shape, Vector3::zero(), Quaternion::identity(), Vector3::one()}};
    }
}

GameObject* CreatePrimitive(MeshShape shape, std::shared_ptr<Material> material) {
    const char* name = ToName(shape).data();
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(std::move(material));
    return go;
}

namespace {
// A zero divisor gives 0 instead of infinity, so a target flattened on one axis still yields
// finite part scales.
Vector3 Divide(const Vector3& a, const Vector3& b) {
    auto safe = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

std::shared_ptr<Model> CombineMeshes(ShapeRenderer& target, const std::vector<ShapeRenderer*>& sources,
                                     bool useMatrices) {
    auto combined = std::make_shared<Model>();
    combined->name = "Combined Mesh";
    const Transform& into = *target.transform();
    const Quaternion intoInverse = Quaternion::Inverse(into.rotation());
    const Vector3 intoScale = into.lossyScale();
    for (ShapeRenderer* src : sources) {
        if (!src) continue;
        const Transform& from = *src->transform();
        for (ModelPart part : src->Parts()) {
            if (useMatrices) {
                Vector3 worldPos = from.TransformPoint(part.position);
                Quaternion worldRot = from.rotation() * part.rotation;
                Vector3 worldScale = Vector3::Scale(from.lossyScale(), part.scale);
                part.position = into.InverseTransformPoint(worldPos);
                part.rotation = intoInverse * worldRot;
                // A part of scale 3 under a source of scale 2 has world scale 6, which a target of
                // scale 2 stores as 3.
                part.scale = Divide(worldScale, intoScale);
            }
            combined->parts.push_back(part);
        }
    }
    target.SetModel(combined);
    return combined;
}

std::shared_ptr<Model> CombineChildren(MeshRenderer& target) {
    std::vector<ShapeRenderer*> sources;
    for (MeshRenderer* r : target.gameObject()->GetComponentsInChildren<MeshRenderer>())
        if (r != &target && r->enabled()) sources.push_back(r);
    auto combined = CombineMeshes(target, sources, true);
    // Runs after the merge. The target's own object stays active, as it draws the result.
    for (ShapeRenderer* r : sources)
        if (r->gameObject() != target.gameObject()) r->gameObject()->SetActive(false);
    return combined;
}

} // namespace engine
