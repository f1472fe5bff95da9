#include "engine/content/EngineTypes.h"

#include "engine/content/Register.h"
#include "engine/content/SampleTypes.h"
#include "engine/object/Transform.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterComponent<Transform>("Transform");
}

void RegisterSampleTypes() {
    RegisterAsset<SampleAsset>("SampleAsset");
    RegisterComponent<SampleComponent>("SampleComponent");
}

} // namespace engine
