/*
 * Tracks what is inside a trigger collider through two lists: hooked_ holds the objects whose
 * death start is listened to, and units holds only those of type UNIT. Entering adds to them,
 * while leaving and starting to die both end in Leave, which raises UnitsUpdated. When the
 * collider goes off or the component is disabled, Forget empties both lists and unhooks without
 * raising the event.
 */
#include "level/Watcher.h"

#include <algorithm>

#include "battle/IBaseInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/util/Random.h"

namespace game {

namespace {
IBaseInfo* InfoOf(IBaseControl* unit) { return dynamic_cast<IBaseInfo*>(unit); }

engine::Vector3 Spread(const engine::Ref<engine::Transform>& around, float radius) {
    // Without an anchor the result is the zero vector; otherwise the point is scattered in the
    // horizontal plane and keeps the anchor's height.
    if (!around) return {};
    const engine::Vector2 d = engine::Random::insideUnitCircle() * radius;
    return around->position() + engine::Vector3{d.x, 0, d.y};
}
} // namespace

void Watcher::Awake() {
    if (!MyCollider) MyCollider = GetComponent<engine::Collider>();
    colliderOn_ = MyCollider && MyCollider->isActiveAndEnabled();
}

void Watcher::CheckCollider() {
    const bool on = MyCollider && MyCollider->isActiveAndEnabled();
    // Only the change from on to off clears the lists, so a collider that stays off is not cleared
    // again at each check.
    if (colliderOn_ && !on) Forget();
    colliderOn_ = on;
}

bool Watcher::Hooked(const IBaseControl* unit) const {
    return std::any_of(hooked_.begin(), hooked_.end(), [&](const engine::Ref<IBaseControl>& u) { return u.get() == unit; });
}

void Watcher::OnTriggerEnter(engine::Collider& other) {
    IBaseControl* unit = other.gameObject()->GetComponent<IBaseControl>();
    IBaseInfo* info = InfoOf(unit);
    if (!info) return;
    // An entry proves the collider was on, even if CheckCollider has not seen it yet; a switch-off
    // before the next check is then still noticed.
    colliderOn_ = true;
    // An object that has started dying would never be reported gone.
    if (info->HP() <= 0) return;
    // A collider switched off and on within one frame enters again without having left.
    if (Hooked(unit)) return;
    info->AddDieStartEvent({this, &Watcher::OnTargetDieEvent});
    hooked_.emplace_back(unit);
    if (info->MyObjectType() != ObjectType::UNIT) return;
    std::erase_if(units, [](const engine::Ref<IBaseControl>& u) { return !u; });
    units.emplace_back(unit);
    UnitsUpdated.Raise(this);
}

void Watcher::OnTriggerExit(engine::Collider& other) {
    IBaseControl* unit = other.gameObject()->GetComponent<IBaseControl>();
    if (!InfoOf(unit)) return;
    Leave(unit);
}

void Watcher::OnTargetDieEvent(IBaseControl* unit) { Leave(unit); }

void Watcher::Leave(IBaseControl* unit) {
    auto hook = std::find(hooked_.begin(), hooked_.end(), unit);
    if (hook != hooked_.end()) {
        if (IBaseInfo* info = InfoOf(unit)) info->RemoveDieStartEvent({this, &Watcher::OnTargetDieEvent});
        hooked_.erase(hook);
    }
    // Readers may have emptied units already, so a missing entry is normal and the event is raised
    // regardless.
    auto listed = std::find(units.begin(), units.end(), unit);
    if (listed != units.end()) units.erase(listed);
    UnitsUpdated.Raise(this);
}

void Watcher::Forget() {
    for (const engine::Ref<IBaseControl>& h : hooked_)
        if (IBaseInfo* info = InfoOf(h.get())) info->RemoveDieStartEvent({this, &Watcher::OnTargetDieEvent});
    hooked_.clear();
    units.clear();
}

void Watcher::OnDisable() {
    Forget();
    colliderOn_ = false;
}

void Watcher::OnDestroy() {
    Forget();
    UnitsUpdated.Clear();
}

engine::Vector3 Watcher::BackPoint() const { return Spread(BackPointObj, BackPointSpreadRadius); }
engine::Vector3 Watcher::CenterPoint() const { return Spread(CenterPointObj, CenterPointSpreadRadius); }
engine::Vector3 Watcher::FrontPoint() const { return Spread(FrontPointObj, FrontSpreadRadius); }

std::vector<engine::Ref<IBaseControl>> Watcher::UnitsInside() const {
    std::vector<engine::Ref<IBaseControl>> inside;
    for (const engine::Ref<IBaseControl>& h : hooked_)
        if (IBaseInfo* info = InfoOf(h.get()); info && info->MyObjectType() == ObjectType::UNIT) inside.push_back(h);
    return inside;
}

bool Watcher::IsInside(const engine::Vector3& point) const {
    // A point on the surface counts as inside; without a collider no point does.
    return MyCollider && MyCollider->WorldShape().SqrDistance(point) <= 0.0f;
}

} // namespace game
