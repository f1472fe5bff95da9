#include "modules/HeatUpStacks.h"

namespace game {

BaseBonusHook::Handler HeatUpInstaller(std::shared_ptr<const HeatUpEffect>, std::string_view) { return {}; }

} // namespace game
