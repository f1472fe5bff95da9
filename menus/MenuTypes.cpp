#include "menus/MenuTypes.h"

#include "engine/content/Register.h"

namespace game {

void RegisterMenuTypes() {
}

} // namespace game
