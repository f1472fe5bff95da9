/*
 * Adds the sample types to the type registry; repeating the call changes nothing.
 */
#include "engine/content/SampleTypes.h"

#include "engine/content/Register.h"

namespace engine {

void RegisterSampleTypes() {
    RegisterAsset<SampleAsset>("SampleAsset");
    RegisterComponent<SampleComponent>("SampleComponent");
}

} // namespace engine
