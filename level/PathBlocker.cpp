/*
 * A tap spends energy and starts a routine that closes the door, counts the seconds down and
 * begins the opening move; Reopened then restores the resting state. The button shows only while
 * the door rests and the path check allows closing, so OnBlockBlocker and Reopened both look at
 * these two states. The node is marked busy or free before BUILD_TOWER_IN_PATH goes out, so its
 * listeners find the node in its new state.
 */
#include "level/PathBlocker.h"

#include <algorithm>
#include <string>

#include "core/AllPlayerPreffKeys.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "level/EnergyGenerator.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
} // namespace

void PathBlocker::Start() {
    Messenger<float>::AddListener(GameEvents::ENERGY_UPDATE, {this, &PathBlocker::OnEnergyUpdate});
    listening_ = true;
    if (engine::GameObject* o = obstacle.get()) o->SetActive(false);
    if (costPerLift.empty())
        engine::Log::Error("PathBlocker on ", gameObject()->name, ": 'costPerLift' is empty; every closing is free");
    if (PathBlockerDropArea* area = dropArea.get()) {
        area->BlockBlocker.Add({this, &PathBlocker::OnBlockBlocker});
        blockerSubscribed_ = true;
        // The check may already have rated the door before this first frame.
        OnBlockBlocker(area->myState == DropAreaViewState::UNAVALEBLE);
    }
    ShowPrice();
    if (const EnergyGenerator* bank = EnergyGenerator::Link.get()) OnEnergyUpdate(bank->_energy);
}

// Each flag makes this remove only what Start registered, so it also holds when Start never ran.
void PathBlocker::OnDestroy() {
    if (listening_) Messenger<float>::RemoveListener(GameEvents::ENERGY_UPDATE, {this, &PathBlocker::OnEnergyUpdate});
    listening_ = false;
    if (blockerSubscribed_)
        if (PathBlockerDropArea* area = dropArea.get()) area->BlockBlocker.Remove({this, &PathBlocker::OnBlockBlocker});
    blockerSubscribed_ = false;
}

int PathBlocker::GetCost() const {
    if (costPerLift.empty()) return 0;
    // With prices 10, 20, 30 and currentLift 5, min(5, 2) gives index 2 and the price 30.
    return costPerLift[static_cast<size_t>(std::min<int>(currentLift, static_cast<int>(costPerLift.size()) - 1))];
}

void PathBlocker::ShowPrice() {
    if (engine::TextMesh* t = text.get()) t->text = std::to_string(GetCost());
}

void PathBlocker::OnEnergyUpdate(float energy) {
    // Green and blue share b, so an affordable price is white and one beyond the energy is red; an
    // exact match counts as affordable.
    const float b = energy >= static_cast<float>(GetCost()) ? 1.0f : 0.0f;
    const engine::Color c(1, b, b, 1);
    if (engine::TextMesh* t = text.get()) t->color = c;
    if (engine::SpriteRenderer* icon = energyIcon.get()) icon->color = c;
}

void PathBlocker::OnBlockBlocker(bool block) {
    showSprites = !block;
    engine::GameObject* group = sprites.get();
    if (!group) return;
    // Hiding is immediate, but showing is left to Reopened while the door is closed or moving.
    if (block) group->SetActive(false);
    else if (tweenComplite && !upCorotine.running()) group->SetActive(true);
}

void PathBlocker::OnButtonClick() {
    // The routine ends before the opening move does, so tweenComplite is what refuses taps during
    // that last half second.
    if (!tweenComplite || upCorotine.running()) return;
    // The button is hidden then, but a tap must never cut the way.
    if (!showSprites) return;
    EnergyGenerator* bank = EnergyGenerator::Link.get();
    if (!bank) {
        engine::Log::Error("PathBlocker on ", gameObject()->name, ": no energy bank; the door stays open");
        return;
    }
    // Paying comes after the other refusals, so no energy goes for a closing that does not start.
    if (!bank->SpendEnergy(static_cast<float>(GetCost()))) return;
    upCorotine = StartRoutine(BlockCorotine());
}

void PathBlocker::SetNodeBusy(bool busy) {
    if (PathBlockerDropArea* area = dropArea.get())
        if (PathPoint* node = area->lockPathPoint.get()) node->IsBusy = busy;
}

engine::Routine PathBlocker::BlockCorotine() {
    SetNodeBusy(true);
    tweenComplite = false;
    if (engine::GameObject* group = sprites.get()) group->SetActive(false);
    if (engine::GameObject* o = obstacle.get()) o->SetActive(true);
    co_await engine::NextFrame{};

    Messenger<>::Broadcast(AllPlayerPreffKeys::DOOR_OPENED, kQuiet);
    Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, kQuiet);
    if (engine::GameObject* d = door.get())
        engine::Tweening::LocalMoveY(d->transform(), -0.5f, timeToAnimate).SetLink(*this);
    // Raised now, but the text keeps the old price until Reopened calls ShowPrice.
    ++currentLift;
    if (engine::SpriteRenderer* bar = sprite.get()) bar->color = engine::Color(1, 1, 1, 1);
    if (engine::GameObject* bar = timeBar.get()) bar->SetActive(true);
    // With timeToBlock 12 it shows 12 down to 1, red from 10, over twelve waits. A fraction
    // lengthens the time: 2.5 shows 2.5, 1.5 and 0.5 and waits three seconds. Zero skips the
    // countdown.
    for (float i = 0; i < timeToBlock; i += 1) {
        const float r = timeToBlock - i;
        if (r <= 10)
            if (engine::SpriteRenderer* bar = sprite.get()) bar->color = engine::Color(1, 0, 0, 1);
        if (engine::TextMesh* t = timeText.get()) t->text = engine::FormatRoundTrip(r, engine::Culture::Invariant());
        co_await engine::Seconds{1};
    }

    if (engine::GameObject* bar = timeBar.get()) bar->SetActive(false);
    engine::GameObject* d = door.get();
    // Without a door there is no move whose end could call Reopened.
    if (!d) {
        Reopened();
        co_return;
    }
    engine::Tweening::LocalMoveY(d->transform(), -3.25f, timeToAnimate).SetLink(*this).OnComplete([this] { Reopened(); });
}

void PathBlocker::Reopened() {
    if (engine::GameObject* o = obstacle.get()) o->SetActive(false);
    upCorotine = {};
    tweenComplite = true;
    if (showSprites)
        if (engine::GameObject* group = sprites.get()) group->SetActive(true);
    ShowPrice();
    // The next price may be beyond what the bank holds.
    if (const EnergyGenerator* bank = EnergyGenerator::Link.get()) OnEnergyUpdate(bank->_energy);
    SetNodeBusy(false);
    Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, kQuiet);
}

} // namespace game
