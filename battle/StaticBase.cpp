/*
 * Starts an object in place with a null path; after the spawn, TurnIntoStone runs only if it is
 * active without a movement part.
 */
#include "battle/StaticBase.h"

#include "engine/object/GameObject.h"

namespace game {

void StaticBase::Awake() {
    FindParts(true);
    HandPartsToAI();
}

void StaticBase::Start() {
    Base::Start();
    SpawnItselfStart(Side(), transform()->position(), static_cast<Path*>(nullptr));
}

void StaticBase::SpawnEnd() {
    SpawnEndSteps(false);
    if (!myMovement && gameObject()->activeInHierarchy()) StartRoutine(TurnIntoStone());
}

} // namespace game
