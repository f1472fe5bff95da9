#pragma once
// One model of the pooled enemy unit: its renderers, its normal and slowed
// materials, the parts that show the unit's element, and the limit of two hit
// flashes per half second.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/util/Math.h"

namespace game {

class UnitModelData : public engine::Component {
public:
    static constexpr float delayBetweenDamageAnimation = 0.5f;
    static constexpr int countDamageTics = 2;

    std::shared_ptr<engine::Material> SlowMaterial;
    std::shared_ptr<engine::Material> DefaultMaterial;
    std::shared_ptr<engine::Material> currentMaterial;
    engine::Vector3 ShildSize = engine::Vector3::one();
    std::vector<engine::Ref<engine::Renderer>> myRenderers;
    // Keep the element's colour through hit flashes and slows, so kinds sharing a model stay apart.
    std::vector<engine::Ref<engine::Renderer>> ElementRenderers;
    int currentTic = 0;
    float lastDamageTakeTime = 0;

    void SetSlowMaterial();
    void SetDefaultMaterial();
    // Gives every renderer the current material.
    void RestoreMaterial();
    // The flash step: shown only while fewer than two were shown in the last half second.
    void SetUnknownMaterial(const std::shared_ptr<engine::Material>& material);
    void SetElementMaterial(const std::shared_ptr<engine::Material>& material);

    template <class V> void Fields(V& v) {
        v("SlowMaterial", SlowMaterial);
        v("DefaultMaterial", DefaultMaterial);
        v("currentMaterial", currentMaterial);
        v("ShildSize", ShildSize);
        v("myRenderers", myRenderers);
        v("ElementRenderers", ElementRenderers);
    }
};

} // namespace game
