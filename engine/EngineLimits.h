#pragma once

namespace engine {

// The ranges of the platform layer's numeric fields (FieldLimits); part of RegisterEngineTypes.
void RegisterEngineLimits();

} // namespace engine
