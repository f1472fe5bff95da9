#pragma once
// A data asset and a component used only by the sample content and the content
// tests, so that the content check has something of each kind to load.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {

class SampleAsset : public Asset {
public:
    float value = 0.0f;
    std::vector<std::string> tags;
    SampleAsset* next = nullptr;

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("value", value);
        v("tags", tags);
        v("next", next);
    }
};

class SampleComponent : public Component {
public:
    Ref<GameObject> target;
    SampleAsset* asset = nullptr;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("asset", asset);
    }
};

// Registers the two: the content check loads them, the game does not.
void RegisterSampleTypes();

} // namespace engine
