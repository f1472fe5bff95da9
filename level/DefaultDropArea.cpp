/*
 * Logs each drop at error level and raises Droped without passing on the dragged object.
 */
#include "level/DefaultDropArea.h"

#include "engine/util/Log.h"

namespace game {

void DefaultDropArea::OnDrop(engine::GameObject* /*dragged*/) {
    engine::Log::Error("dropped");
    Droped.Raise();
}

} // namespace game
