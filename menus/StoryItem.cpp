/*
 * Reports the tapped item's title through FirebaseInit, then broadcasts title and message for a
 * story window, tolerating no listener.
 */
#include "menus/StoryItem.h"

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"

namespace game {

void StoryItem::OnClick() {
    FirebaseInit::SideStoryOpen(titleLabel);
    Messenger<std::string, std::string>::Broadcast(GameEvents::ShowStoryWindow, titleLabel, messageLabel,
                                                   MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game
