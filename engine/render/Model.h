#pragma once
// Model shapes: the unit primitives a renderer draws, and named models made of
// several of them. Primitives have unit size, the object's scale sizes them:
// a box 1 on each side, a sphere 1 across, a cylinder and a capsule 1 across
// and 2 high along their local y axis.
#include "engine/content/Asset.h"
#include "engine/util/EnumNames.h"
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Math.h"

namespace engine {

enum class MeshShape { None, Box, Sphere, Cylinder, Capsule, Model };

// Enumerator names as content files spell them.
template <> struct EnumNames<MeshShape> {
    static constexpr EnumName<MeshShape> values[] = {{MeshShape::None, "None"}, {MeshShape::Box, "Box"}, {MeshShape::Sphere, "Sphere"}, {MeshShape::Cylinder, "Cylinder"}, {MeshShape::Capsule, "Capsule"}, {MeshShape::Model, "Model"}};
};

// One primitive of a model, placed in the model's local space.
struct ModelPart {
    MeshShape shape = MeshShape::Box;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    template <class V> void Fields(V& v) {
        v("shape", shape);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

// A named model (an asset), or the result of combining meshes.
struct Model : Asset {
    std::vector<ModelPart> parts;
    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("parts", parts);
    }
};

} // namespace engine
