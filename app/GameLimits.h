#pragma once

namespace game {

// The ranges of game fields that content may give (engine::FieldLimits); part of RegisterGameTypes.
void RegisterGameLimits();

} // namespace game
