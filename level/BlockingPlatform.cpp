/*
 * Moves the platform along its local y and, once the tween completes, lets Finish switch the build
 * spots and raise the event for that direction.
 */
#include "level/BlockingPlatform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweening.h"

namespace game {

using engine::Tweening;

void BlockingPlatform::Block() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    Tweening::LocalMoveY(*transform(), -0.1f, isFirstTime ? 0.0f : timeToAnimation).SetLink(*this).OnComplete([this] {
        Finish(true);
    });
}

void BlockingPlatform::UnBlock() {
    Tweening::LocalMoveY(*transform(), -2.3f, isFirstTime ? 0.0f : timeToAnimation).SetLink(*this).OnComplete([this] {
        Finish(false);
    });
}

void BlockingPlatform::Finish(bool block) {
    isFirstTime = false;
    // Loops over a copy, so a change to dropAreas during these calls can't invalidate the
    // iteration.
    for (const auto& ref : std::vector<engine::Ref<DropArea>>(dropAreas)) {
        DropArea* area = ref.get();
        if (!area) continue;
        area->SetAvailiable(!block);
        area->SetObstacle(block, false);
    }
    if (block) {
        BlockComplete.Raise();
    } else {
        // Hidden before the event is raised, so listeners find the platform already inactive.
        gameObject()->SetActive(false);
        UnBlockComplete.Raise();
    }
}

} // namespace game
