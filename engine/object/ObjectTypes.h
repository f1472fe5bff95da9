#pragma once

namespace engine {

// The object model's content types: Transform.
void RegisterObjectTypes();

} // namespace engine
