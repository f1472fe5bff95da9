#pragma once
// The tower's gun: an Attacker whose hit runs the tower's module hooks around
// the unit damage intake. Its hooks and hit arrive with the tower entity.
#include "battle/Attacker.h"

namespace game {

class ModuleAttacker : public Attacker {};

} // namespace game
