/*
 * Closes every link on waking, then runs an endless routine that closes the last opened link
 * before opening the next one.
 */
#include "level/TeleportSwitcher.h"

#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

void TeleportSwitcher::Awake() {
    if (teleports.empty()) {
        engine::Log::Error("TeleportSwitcher ", gameObject()->name, ": teleports is empty");
        return;
    }
    for (const engine::Ref<engine::OffMeshLink>& link : teleports)
        if (link) link->SetActivated(false);
    lastActive = teleports.front();
    switchCorotine = StartRoutine(Switch());
}

engine::Routine TeleportSwitcher::Switch() {
    size_t index = 0;
    for (;;) {
        // The index advances before use, so three links open in the order 1, 2, 0; a single link
        // is closed and reopened.
        index = (index + 1) % teleports.size();
        if (lastActive) lastActive->SetActivated(false);
        lastActive = teleports[index];
        if (lastActive) lastActive->SetActivated(true);
        co_await engine::Seconds{timeBetweenSwitch};
    }
}

} // namespace game
