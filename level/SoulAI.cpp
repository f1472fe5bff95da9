/*
 * A soul waits for a unit in its watcher's zone, follows it as its carrier and, when the carrier
 * dies, rises for a while and is then destroyed. carrier_ and unitTransform are set together by
 * TakeSoul and cleared together, and the soul listens only to the death of its current carrier.
 * TakeSoul and DropSoul each stop a rise still running, because its end calls DieSoul.
 */
#include "level/SoulAI.h"

#include <exception>

#include "battle/IBaseInfo.h"
#include "battle/ITarget.h"
#include "battle/UnitBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/World.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "level/Watcher.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
} // namespace

void SoulAI::Awake() {
    if (!watcher) watcher = GetComponent<Watcher>();
    if (watcher) {
        watcher->AddUnitsUpdated({this, &SoulAI::UnitsUpdated});
        subscribed_ = true;
    }
}

void SoulAI::OnDestroy() {
    Release();
    if (subscribed_ && watcher) watcher->RemoveUnitsUpdated({this, &SoulAI::UnitsUpdated});
    subscribed_ = false;
}

void SoulAI::Release() {
    if (UnitBase* unit = carrier_.get()) unit->RemoveDieStartEvent({this, &SoulAI::DieStart});
    carrier_ = nullptr;
    unitTransform = nullptr;
}

void SoulAI::LateUpdate() {
    // With no unit to follow the soul keeps its last position, so a drop starts where the carrier
    // was.
    if (unitTransform) transform()->SetPosition(unitTransform->position() + FollowHeight);
}

void SoulAI::TakeSoul(UnitBase* unit) {
    ITarget* target = unit ? unit->myTarget() : nullptr;
    engine::Transform* point = target ? target->AttackPoint() : nullptr;
    // Offering the soul to a unit that cannot take it drops it, which also lets go of the present
    // carrier.
    if (!point || unit->HaveSoul()) {
        DropSoul();
        return;
    }
    SetActive(Portal, false);
    SetActive(Explosion, false);
    SetActive(Bulb, true);
    if (ascendTweener.IsActive()) ascendTweener.Kill(false);
    if (BoxCollider) BoxCollider->SetEnabled(false);
    // Must come before the new values are set, since it clears both references and ends the old
    // subscription.
    Release();
    unit->AddDieStartEvent({this, &SoulAI::DieStart});
    carrier_ = unit;
    unit->SetHaveSoul(true);
    unit->MoveToExit();
    unitTransform = point;
    if (animator) animator->SetTrigger(MOVE);
}

void SoulAI::DropSoul() {
    Release();
    SetActive(Portal, true);
    if (animator) animator->SetTrigger(STAY);
    if (BoxCollider) BoxCollider->SetEnabled(true);
    if (Bulb) Bulb->transform().SetLocalPosition({0, 0, 0});
    if (ascendTweener.IsActive()) ascendTweener.Kill(false);
    engine::Sequence rise = engine::Tweening::NewSequence();
    // Both branches last dropTime, so the explosion comes at the same moment with or without a
    // Bulb; with dropTime 1 the soul ends after 1.4 seconds.
    if (Bulb) rise.Append(engine::Tweening::LocalMove(Bulb->transform(), {0, 3.7f, 0}, dropTime));
    else rise.AppendInterval(dropTime);
    rise.AppendCallback([this] {
        SetActive(Explosion, true);
        SetActive(Bulb, false);
        if (BoxCollider) BoxCollider->SetEnabled(false);
        SetActive(Portal, false);
    });
    rise.AppendInterval(0.4f);
    rise.SetLink(*this);
    rise.OnComplete([this] {
        SetActive(Bulb, true);
        DieSoul();
    });
    ascendTweener = rise;
}

void SoulAI::DieSoul() {
    Messenger<>::Broadcast(GameEvents::SoulDie, MessengerMode::DONT_REQUIRE_LISTENER);
    engine::Destroy(gameObject());
}

void SoulAI::DieStart(IBaseControl* base) {
    try {
        auto* unit = dynamic_cast<UnitBase*>(base);
        if (!unit) return;
        unit->RemoveDieStartEvent({this, &SoulAI::DieStart});
        // Read before carrier_ is cleared below, or the test would fail for the real carrier.
        const bool carried = unit == carrier_.get();
        carrier_ = nullptr;
        unitTransform = nullptr;
        // Destroying the object here sends no SoulDie, unlike the end of a rise.
        if (carried && unit->HaveSoul()) DropSoul();
        else engine::Destroy(gameObject());
    } catch (const std::exception& e) {
        engine::Log::Error("Exception ", e.what());
    }
}

void SoulAI::EnebleCollider() {
    if (BoxCollider) BoxCollider->SetEnabled(false);
}

void SoulAI::UnitsUpdated(Watcher* zone) {
    if (carrier_ || !zone) return;
    // The first unit in list order that is no tower and has no soul is chosen; empty entries fail
    // the cast and are skipped.
    for (const engine::Ref<IBaseControl>& listed : zone->units) {
        auto* unit = dynamic_cast<UnitBase*>(listed.get());
        if (!unit || unit->MyObjectType() == ObjectType::TOWER || unit->HaveSoul()) continue;
        TakeSoul(unit);
        return;
    }
}

} // namespace game
