/*
 * Decides from the wave number whether the bridge should be closed and carries out each switch
 * with a coroutine. StartViewWave only raises a flag; the next Update clears it and calls the
 * opposite of the present state. Block runs BlockCorotine, while UnBlock goes to the view, whose
 * completion event starts UnBlockCorotine. Starting one direction stops the other's running
 * routine.
 */
#include "level/BridgePathBlocker.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/util/Log.h"

namespace game {

void BridgePathBlocker::Awake() {
    view_ = gameObject()->GetComponentInChildren<IBrige>();
    if (!view_) engine::Log::Error("BridgePathBlocker on ", gameObject()->name, ": no bridge view on it or below it");
    Messenger<int, bool>::AddListener(GameEvents::WaveStart, {this, &BridgePathBlocker::StartViewWave});
    // Must be in place before Start, which may call UnBlock and relies on this event to free the
    // way.
    if (IBrige* v = view_.get()) v->UnBlockComplete.Add({this, &BridgePathBlocker::OnUnBlockComplete});
    subscribed_ = true;
}

void BridgePathBlocker::OnDestroy() {
    if (!subscribed_) return;
    Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, {this, &BridgePathBlocker::StartViewWave});
    if (IBrige* v = view_.get()) v->UnBlockComplete.Remove({this, &BridgePathBlocker::OnUnBlockComplete});
    subscribed_ = false;
}

void BridgePathBlocker::Start() {
    if (isBlock) Block();
    else UnBlock();
}

void BridgePathBlocker::Update() {
    if (!editorShowOrHid) return;
    editorShowOrHid = false;
    if (isBlock) UnBlock();
    else Block();
}

void BridgePathBlocker::StartViewWave(int wave, bool /*isFinal*/) {
    gameStart = true;
    counter = 0;
    // Recounts from zero each wave and stops at the first later entry. With {3, 6}, wave 2 counts
    // 0 (closed), wave 4 counts 1 (open) and wave 6 counts 2 (closed again).
    for (int level : levelsSwithBridge) {
        if (level > wave) break;
        ++counter;
    }
    needBlock = counter % 2 == 0;
    if (isBlock != needBlock) editorShowOrHid = true;
}

void BridgePathBlocker::Block() {
    isBlock = true;
    if (unblockRoutine_.running()) StopRoutine(unblockRoutine_);
    if (blockRoutine_.running()) StopRoutine(blockRoutine_);
    blockRoutine_ = StartRoutine(BlockCorotine());
}

void BridgePathBlocker::UnBlock() {
    // A closing still waiting for the path check is called off.
    if (blockRoutine_.running()) StopRoutine(blockRoutine_);
    // The stopped routine can't clear its own waiting flag, so it is done here.
    closingWaits_ = false;
    isBlock = false;
    // Without a view no completion event would come, so the handler is called directly and the way
    // is still freed.
    if (IBrige* v = view_.get()) v->UnBlock();
    else OnUnBlockComplete();
}

void BridgePathBlocker::OnUnBlockComplete() {
    if (isBlock) return; // a closing began meanwhile
    if (unblockRoutine_.running()) StopRoutine(unblockRoutine_);
    unblockRoutine_ = StartRoutine(UnBlockCorotine());
}

bool BridgePathBlocker::CheckForbidsClosing() const {
    const PathBlockerDropArea* area = dropArea.get();
    return area && area->myState == DropAreaViewState::UNAVALEBLE;
}

void BridgePathBlocker::CloseWay(bool closed) {
    wayBlocked_ = closed;
    if (PathBlockerDropArea* area = dropArea.get())
        if (PathPoint* node = area->lockPathPoint.get()) node->IsBusy = closed;
    if (engine::GameObject* o = obstacle.get()) o->SetActive(closed);
}

engine::Routine BridgePathBlocker::BlockCorotine() {
    // Once the battle runs, a closing that would cut the way (towers built while the bridge was
    // open) waits for the first path check that allows it.
    closingWaits_ = gameStart && CheckForbidsClosing();
    // Meanwhile isBlock is already true although wayBlocked_ is still false.
    while (closingWaits_) {
        co_await engine::NextFrame{};
        closingWaits_ = CheckForbidsClosing();
    }
    CloseWay(true);
    co_await engine::NextFrame{};
    // Sent one frame after the node and obstacle change, and only once a wave has started.
    if (gameStart) Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
    if (IBrige* v = view_.get()) v->Block();
}

engine::Routine BridgePathBlocker::UnBlockCorotine() {
    CloseWay(false);
    co_await engine::NextFrame{};
    if (gameStart) Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game
