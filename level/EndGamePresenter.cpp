/*
 * Forwards the result to the view and switches the window's object on and off; a missing view is
 * skipped, so the window still opens and closes.
 */
#include "level/EndGamePresenter.h"

#include "engine/object/GameObject.h"
#include "level/EndGameView.h"

namespace game {

void EndGamePresenter::Init(int stars, int gold, int crystal) {
    if (EndGameView* v = view.get()) v->Show(stars, stars != 0, gold, crystal);
}

void EndGamePresenter::Show() {
    gameObject()->SetActive(true);
    if (EndGameView* v = view.get()) v->StartEffectAnimation();
}

void EndGamePresenter::Hide() { gameObject()->SetActive(false); }

} // namespace game
