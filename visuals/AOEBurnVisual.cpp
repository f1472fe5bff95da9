#include "visuals/AOEBurnVisual.h"

#include <algorithm>

#include "battle/IBaseInfo.h"
#include "engine/object/GameObject.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
ITarget* TargetOf(IBaseControl* unit) {
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(unit);
    return info ? info->myTarget() : nullptr;
}
} // namespace

void AOEBurnVisual::FindParts() {
    if (!mWatcher) mWatcher = GetComponent<SimpleWatcher>();
    if (!mCollider) mCollider = GetComponent<engine::CapsuleCollider>();
}

void AOEBurnVisual::Awake() { FindParts(); }

void AOEBurnVisual::Activate(float actualDuration, TargetAction onDPS) {
    // A pool made from an inactive template has not been awakened yet.
    FindParts();
    if (SimpleWatcher* w = mWatcher.get()) w->Clear();
    CastBuff = std::move(onDPS);
    gameObject()->SetActive(true);
    if (SimpleWatcher* w = mWatcher.get()) w->AddUnitPassed({this, &AOEBurnVisual::OnUnitPassed});
    deactivateCor = StartRoutine(DeactivateAfter(actualDuration));
}

void AOEBurnVisual::OnUnitPassed(IBaseControl* unit, bool entered) {
    if (!entered || !CastBuff) return;
    if (ITarget* target = TargetOf(unit)) CastBuff(target);
}

void AOEBurnVisual::FixedUpdate() {
    SimpleWatcher* w = mWatcher.get();
    if (!w || !CastBuff) return;
    // The action may kill a unit, which leaves the watcher's list while we walk it.
    const std::vector<engine::Ref<IBaseControl>> inside = w->units;
    for (const auto& u : inside) {
        IBaseControl* unit = u.get();
        if (!unit || !CastBuff) continue;
        if (std::find(w->units.begin(), w->units.end(), u) == w->units.end()) continue; // left meanwhile
        if (ITarget* target = TargetOf(unit)) CastBuff(target);
    }
}

engine::Routine AOEBurnVisual::DeactivateAfter(float seconds) {
    co_await engine::Seconds{seconds};
    if (SimpleWatcher* w = mWatcher.get()) w->Clear();
    CastBuff = nullptr;
    // Given back before the object goes off, since switching it off ends this routine.
    if (EffectsVisualManager* manager = EffectsVisualManager::Link()) manager->FreeAoeBurn(this);
    gameObject()->SetActive(false);
}

} // namespace game
