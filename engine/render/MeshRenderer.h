#pragma once
// Renderers of a model shape: a unit primitive or a named model of primitives.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;

// Shared by mesh and skinned renderers; lookups for one kind never find the other.
class ShapeRenderer : public Renderer {
public:
    MeshShape shape = MeshShape::Box;
    std::shared_ptr<Model> model; // drawn when shape is Model

    void SetModel(std::shared_ptr<Model> m) {
        model = std::move(m);
        shape = MeshShape::Model;
    }
    // The primitives to draw, in this object's local space.
    std::vector<ModelPart> Parts() const;

    template <class V> void Fields(V& v) {
        Renderer::Fields(v);
        v("shape", shape);
        v("model", model);
    }
};

class MeshRenderer : public ShapeRenderer {
public:
    template <class V> void Fields(V& v) { ShapeRenderer::Fields(v); }
};

// An animated model; drawn like a mesh renderer.
class SkinnedMeshRenderer : public ShapeRenderer {
public:
    template <class V> void Fields(V& v) { ShapeRenderer::Fields(v); }
};

// A new active object named after the shape ("Sphere", "Box", ...) with a mesh renderer.
GameObject* CreatePrimitive(MeshShape shape, std::shared_ptr<Material> material = nullptr);

// Merges the shapes of `sources` into one model drawn by `target`. With useMatrices each
// part keeps its world pose (expressed in the target's space); without, parts keep their
// own local placement. Returns the model, also given to the target.
std::shared_ptr<Model> CombineMeshes(ShapeRenderer& target, const std::vector<ShapeRenderer*>& sources,
                                     bool useMatrices = true);
// Combines every active mesh renderer below `target`'s object into `target` and
// deactivates the objects that held them.
std::shared_ptr<Model> CombineChildren(MeshRenderer& target);

} // namespace engine
