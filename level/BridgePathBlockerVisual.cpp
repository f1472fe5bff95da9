/*
 * Both bridges tween one part along a local axis and raise BlockComplete or UnBlockComplete when
 * it arrives. When the part to move is absent, the event is raised at once, inside the call, so a
 * listener has to be added before Block or UnBlock is called to hear it. Each tween is linked to
 * its component because the completion callback uses `this`.
 */
#include "level/BridgePathBlockerVisual.h"

#include "engine/object/Transform.h"
#include "engine/tween/Tweening.h"

namespace game {

using engine::Tweening;

void BridgePathBlockerVisual::Block() {
    if (engine::GameObject* full = DoorFull.get()) full->SetActive(true);
    engine::GameObject* d = door.get();
    if (!d) {
        BlockComplete.Raise();
        return;
    }
    Tweening::LocalMoveY(d->transform(), -0.5f, timeToAnimate).SetLink(*this).OnComplete([this] { BlockComplete.Raise(); });
}

void BridgePathBlockerVisual::UnBlock() {
    engine::GameObject* d = door.get();
    if (!d) {
        UnBlockComplete.Raise();
        return;
    }
    Tweening::LocalMoveY(d->transform(), -3.5f, timeToAnimate).SetLink(*this).OnComplete([this] {
        UnBlockComplete.Raise();
    });
}

void MoveBrige::Block() {
    if (engine::GameObject* e = engineOut.get()) e->SetActive(true);
    // Shared by the tween's end and the early return without a platform, so the engine shown above
    // is switched off either way.
    auto done = [this] {
        if (engine::GameObject* e = engineOut.get()) e->SetActive(false);
        BlockComplete.Raise();
    };
    engine::GameObject* p = movePlatform.get();
    if (!p) return done();
    Tweening::LocalMoveX(p->transform(), -6.0f, timeToAnimation).SetLink(*this).OnComplete(done);
}

void MoveBrige::UnBlock() {
    if (engine::GameObject* e = engineIn.get()) e->SetActive(true);
    auto done = [this] {
        if (engine::GameObject* e = engineIn.get()) e->SetActive(false);
        UnBlockComplete.Raise();
    };
    engine::GameObject* p = movePlatform.get();
    if (!p) return done();
    Tweening::LocalMoveX(p->transform(), 0.0f, timeToAnimation).SetLink(*this).OnComplete(done);
}

} // namespace game
