#pragma once

namespace game {

// Registers the content types of menus and the campaign. Called by the composition root.
void RegisterMenuTypes();

} // namespace game
