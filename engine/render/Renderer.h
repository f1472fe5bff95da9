#pragma once
// Base of the components a backend draws with a material: meshes, lines, sprites.
// While enabled and active it is listed with the render system.
#include <memory>

#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    // Drawn over every renderer of a lower order, whatever their distances (overlays).
    int sortingOrder = 0;
    // World units this renderer is taken as nearer the camera when sorted by distance, so
    // that what lies flat on the ground (build spots, marks) is not cut by the ground.
    float depthBias = 0.0f;

    // The material as assigned, shared with every other holder; may be none.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial_ = std::move(material); }
    // This renderer's own copy of its material, made on first access and kept while it
    // stays assigned; assigning another shared material ends it. None without a material.
    std::shared_ptr<Material> material();
    // Whether the assigned material is this renderer's own copy.
    bool hasInstanceMaterial() const { return instance_ && instance_ == sharedMaterial_; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("sharedMaterial", sharedMaterial_);
        v("sortingOrder", sortingOrder);
        v("depthBias", depthBias);
    }

private:
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
};

} // namespace engine
