/*
 * Turns changes of the spot's look into BlockBlocker events, while the other overrides do nothing.
 */
#include "level/PathBlockerDropArea.h"

namespace game {

void PathBlockerDropArea::SetObstacle(bool /*enable*/, bool /*sendMessage*/) {}

void PathBlockerDropArea::Awake() {}

void PathBlockerDropArea::SetVisibleState(DropAreaViewState state) {
    // A repeated state raises nothing; states other than these two are only stored.
    if (state == myState) return;
    myState = state;
    if (state == DropAreaViewState::VISIBLE) BlockBlocker.Raise(false);
    else if (state == DropAreaViewState::UNAVALEBLE) BlockBlocker.Raise(true);
}

void PathBlockerDropArea::OnClick() {}

void PathBlockerDropArea::OnDrop() {}

} // namespace game
