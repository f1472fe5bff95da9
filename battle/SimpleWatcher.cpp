/*
 * Turns trigger contacts and death starts into one list of units and one enter/leave event. Entry
 * subscribes to the unit's death start and lists it if its side matches; exit and death both go
 * through Leave, which undoes the two separately.
 */
#include "battle/SimpleWatcher.h"

#include <algorithm>

#include "battle/IBaseInfo.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {
// Gives null for a null unit as well as for one without the interface.
IBaseInfo* InfoOf(IBaseControl* unit) { return dynamic_cast<IBaseInfo*>(unit); }
} // namespace

void SimpleWatcher::Awake() { MyCollider = GetComponent<engine::Collider>(); }

void SimpleWatcher::OnTriggerEnter(engine::Collider& other) {
    IBaseControl* unit = other.gameObject()->GetComponent<IBaseControl>();
    if (!unit) return;
    IBaseInfo* info = InfoOf(unit);
    if (info) {
        info->AddDieStartEvent({this, &SimpleWatcher::OnDieStart});
        // Recorded before the side test, so Leave has to unsubscribe units that were never listed.
        subscribed_.emplace_back(unit);
    }
    if (!info || info->Side() != Side) return;
    std::erase_if(units, [](const engine::Ref<IBaseControl>& u) { return !u; });
    // A unit that enters twice is listed twice, and one Leave removes one entry.
    units.emplace_back(unit);
    UnitPassed.Raise(unit, true);
}

void SimpleWatcher::OnTriggerExit(engine::Collider& other) {
    if (IBaseControl* unit = other.gameObject()->GetComponent<IBaseControl>()) Leave(unit);
}

void SimpleWatcher::OnDieStart(IBaseControl* unit) { Leave(unit); }

void SimpleWatcher::Leave(IBaseControl* unit) {
    auto sub = std::find(subscribed_.begin(), subscribed_.end(), unit);
    if (sub != subscribed_.end()) {
        if (IBaseInfo* info = InfoOf(unit)) info->RemoveDieStartEvent({this, &SimpleWatcher::OnDieStart});
        subscribed_.erase(sub);
    }
    auto listed = std::find(units.begin(), units.end(), unit);
    // An exit after a death finds no entry, so the leaving is not announced twice.
    if (listed == units.end()) return;
    // Erased before the event, so handlers see the list without the unit.
    units.erase(listed);
    UnitPassed.Raise(unit, false);
}

bool SimpleWatcher::Tracks(const IBaseControl* unit) const {
    return std::any_of(units.begin(), units.end(), [&](const engine::Ref<IBaseControl>& u) { return u.get() == unit; });
}

// Raises no leaving events and keeps the UnitPassed handlers, which therefore survive OnDisable.
void SimpleWatcher::Forget() {
    for (const engine::Ref<IBaseControl>& s : subscribed_)
        if (IBaseInfo* info = InfoOf(s.get())) info->RemoveDieStartEvent({this, &SimpleWatcher::OnDieStart});
    subscribed_.clear();
    units.clear();
}

void SimpleWatcher::Clear() {
    Forget();
    UnitPassed.Clear();
}

void SimpleWatcher::OnDisable() { Forget(); }

void SimpleWatcher::OnDestroy() { Clear(); }

} // namespace game
