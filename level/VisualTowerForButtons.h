#pragma once
// The tower model shown on a build card: its meshes share one material
// instance, which carries the element's emission colour and goes dark while
// the card cannot be paid.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/util/Math.h"

namespace game {

class VisualTowerForButtons : public engine::Component {
public:
    static constexpr const char* EmissionColorProperty = "_EmissionColor";
    static constexpr const char* EmissionKeyword = "_EMISSION";

    // The model's meshes; the first one's material is the model's material.
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    // The element colour, remembered when set with override.
    engine::Color emissionColor = engine::Color::white();
    // The material instance last taken from the first mesh.
    std::shared_ptr<engine::Material> mat;

    // Puts `c` on the first mesh's material instance as its emission and gives that instance to
    // every mesh; with `overrideColor` the colour is also remembered.
    void SetEmmisionColor(const engine::Color& c, bool overrideColor);
    // Lit in the remembered element colour, or greyed with no emission.
    void SetEnabled(bool enable);
    // The meshes stay as they are.
    void CombineMeshes() {}

    template <class V> void Fields(V& v) {
        v("meshes", meshes);
        v("emissionColor", emissionColor);
    }

private:
    engine::MeshRenderer* FirstMesh() const;
    // Every mesh draws `mat`.
    void ShareMaterial();
};

} // namespace game
