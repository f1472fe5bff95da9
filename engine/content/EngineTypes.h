#pragma once

namespace engine {

// Registers the platform layer's own content types (components, assets, records).
// Called once at start-up by the game, the tools and the test fixture; calling it again does nothing.
void RegisterEngineTypes();
// The ranges of the platform layer's numeric fields (FieldLimits); part of RegisterEngineTypes.
void RegisterEngineLimits();

// Types that only the sample content and the content tests use (content/assets/SampleAsset,
// content/templates/Samples): the content check loads them, the game does not.
void RegisterSampleTypes();

} // namespace engine
