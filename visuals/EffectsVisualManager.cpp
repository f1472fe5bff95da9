/*
 * Shows the battle's pooled effects and takes them back. A request pops a free object or
 * instantiates the template, places it on its owner or in the world, and switches it on; without a
 * template it logs a warning and shows nothing. Markers and gauges stay in a table by owner until
 * the matching remove call, while crit labels, shield flashes and short arcs go back by themselves
 * after a fixed time. Awake claims the shared link that Link hands out, and OnDestroy releases it.
 * Each frame Update redraws the held arcs and then the beams.
 */
#include "visuals/EffectsVisualManager.h"

#include "battle/IUnitVisual.h"
#include "battle/StaticBase.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "modules/ModuleFamilies.h"

namespace game {

namespace {

// Can still refer to a manager that is already marked for destruction, so readers go through Link,
// which filters that case out.
engine::Ref<EffectsVisualManager> link;

// The top of a free stack that still exists; objects destroyed with their owner are dropped.
template <class T> T* PopFree(std::vector<engine::Ref<T>>& stack) {
    // Dead entries are discarded on the way down, so a null result means the stack is now empty
    // and the caller has to instantiate. The caller owns the popped object until it is pushed
    // back.
    while (!stack.empty()) {
        T* top = stack.back().get();
        stack.pop_back();
        if (top && !top->IsPendingDestroy()) return top;
    }
    return nullptr;
}

bool Usable(const engine::Component* c) { return c && !c->IsPendingDestroy(); }

// Where a marker of each kind hangs and sits.
enum class MarkerPlace { AboveAttackPoint, AtAttackPoint, ViewOrigin, AboveView };

// Hangs a taken marker on the target; false when the target has nothing to hang it on.
bool Attach(engine::Transform& marker, ITarget& target, MarkerPlace place) {
    if (place == MarkerPlace::AboveAttackPoint || place == MarkerPlace::AtAttackPoint) {
        engine::Transform* point = target.AttackPoint();
        if (!point) return false;
        marker.SetParent(point);
        // Uses the point's own up direction, so the marker tilts with the target: a point at (0,
        // 5, 0) with up (0, 1, 0) puts it at (0, 7, 0).
        marker.SetPosition(place == MarkerPlace::AtAttackPoint ? point->position() : point->position() + point->up() * 2.0f);
        return true;
    }
    IUnitVisual* view = target.MyUnitVisual();
    engine::GameObject* viewObject = view ? view->MyGameObject() : nullptr;
    if (!viewObject) return false;
    marker.SetParent(&viewObject->transform(), false);
    marker.SetLocalPosition(place == MarkerPlace::ViewOrigin ? engine::Vector3::zero() : engine::Vector3(0, 2, 0));
    return true;
}

// Shared body of the four status markers. The table entry is written last, after Attach has
// succeeded, so a target with nowhere to hang the marker gets no new entry. An entry whose marker
// was destroyed does not count as having one; it falls through and is overwritten with the new
// marker.
template <class M>
void AddMarker(EffectsVisualManager& manager, std::unordered_map<engine::Ref<ITarget>, engine::Ref<M>>& inUse,
               std::vector<engine::Ref<M>>& free, const engine::Ref<M>& prefab, ITarget* t, MarkerPlace place,
               const char* kind) {
    if (!t) return;
    engine::Ref<ITarget> key(t);
    if (!key) return;
    auto it = inUse.find(key);
    if (it != inUse.end() && Usable(it->second.get())) return; // the target keeps its marker
    M* marker = PopFree(free);
    if (!marker) {
        if (!prefab) {
            engine::Log::Warning("EffectsVisualManager '", manager.gameObject()->name, "': no template for the ", kind,
                                 " marker");
            return;
        }
        marker = engine::Instantiate(*prefab.get());
    }
    marker->gameObject()->SetActive(true);
    if (!Attach(*marker->transform(), *t, place)) {
        engine::Log::Warning("EffectsVisualManager: target '", t->ObjectId(), "' has nowhere to show the ", kind,
                             " marker");
        // The marker may be freshly made and is in no table yet, so it goes on the free stack to
        // be reused rather than lost.
        marker->gameObject()->SetActive(false);
        marker->transform()->SetParent(manager.transform());
        free.push_back(marker);
        return;
    }
    inUse[key] = marker;
}

// Gives a pooled effect back: off, parked under the manager, on the free stack. An effect
// destroyed together with its owner only loses its table entry.
template <class K, class M>
void GiveBack(EffectsVisualManager& manager, std::unordered_map<K, engine::Ref<M>>& inUse,
              std::vector<engine::Ref<M>>& free, const K& key) {
    auto it = inUse.find(key);
    if (it == inUse.end()) return;
    if (M* effect = it->second.get(); Usable(effect)) {
        effect->gameObject()->SetActive(false);
        // Moved off the owner so that the pooled effect is not destroyed along with it later.
        effect->transform()->SetParent(manager.transform());
        free.push_back(effect);
    }
    inUse.erase(it);
}

template <class M>
void RemoveMarker(EffectsVisualManager& manager, std::unordered_map<engine::Ref<ITarget>, engine::Ref<M>>& inUse,
                  std::vector<engine::Ref<M>>& free, ITarget* t) {
    // Without the first check, GiveBack would park the marker under a manager that is itself being
    // destroyed. A target that has no marker is ignored there.
    if (manager.IsPendingDestroy() || !t) return;
    GiveBack(manager, inUse, free, engine::Ref<ITarget>(t));
}

} // namespace

EffectsVisualManager* EffectsVisualManager::Link() {
    EffectsVisualManager* m = link.get();
    return m && !m->IsPendingDestroy() ? m : nullptr;
}

void EffectsVisualManager::Awake() {
    // A first manager that is pending destruction does not block the newcomer, so the link can
    // change hands before the old one's OnDestroy has run.
    if (EffectsVisualManager* first = link.get(); first && first != this && !first->IsPendingDestroy()) {
        engine::Destroy(this);
        return;
    }
    link = this;
}

void EffectsVisualManager::OnDestroy() {
    // A duplicate turned away by Awake, or an old manager already replaced, must not clear the
    // link that now belongs to another.
    if (link.get() == this) link = nullptr;
}

void EffectsVisualManager::Update() {
    if (!activeDisablers.empty()) CheckActiveDisablers();
    DrawBeams();
}

// --- bursts

void EffectsVisualManager::ShowEffect(engine::Vector3 position, EffectType type, ElementType element,
                                      const std::vector<ModulePrototype*>& modules, float aoe) {
    if (type == EffectType::AOEOnKill) ShowAOEOnKillEffect(position, element, modules, aoe);
}

void EffectsVisualManager::ShowAOEOnKillEffect(engine::Vector3 position, ElementType element,
                                               const std::vector<ModulePrototype*>& modules, float radius) {
    for (const auto& burst : AOEDict) {
        VisualEffect* b = burst.get();
        if (Usable(b) && !b->gameObject()->activeInHierarchy()) {
            b->Show(position, element, radius);
            return;
        }
    }
    // The modules only decide whether the list may grow; an idle burst has already been reused
    // above without looking at them.
    bool splashes = false;
    for (const ModulePrototype* m : modules) splashes = splashes || Is<AOEOnKillModule>(m);
    if (!splashes) return;
    if (!AOEDamageOnKill) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the area-on-kill burst");
        return;
    }
    VisualEffect* burst = engine::Instantiate(*AOEDamageOnKill.get());
    AOEDict.emplace_back(burst);
    burst->Show(position, element, radius);
}

// --- status markers

void EffectsVisualManager::AddBurn(ITarget* t) {
    // Burn sits two units above the attack point and desolation right on it, so both can show on
    // one target without sharing a spot.
    AddMarker(*this, BurnEffectsInUse, FreeBurnEffect, BurnPrefab, t, MarkerPlace::AboveAttackPoint, "burn");
}
void EffectsVisualManager::RemoveBurn(ITarget* t) { RemoveMarker(*this, BurnEffectsInUse, FreeBurnEffect, t); }

void EffectsVisualManager::AddDesol(ITarget* t) {
    AddMarker(*this, DesolEffectsInUse, FreeDesolEffect, DesolPrefab, t, MarkerPlace::AtAttackPoint, "desolation");
}
void EffectsVisualManager::RemoveDesol(ITarget* t) { RemoveMarker(*this, DesolEffectsInUse, FreeDesolEffect, t); }

void EffectsVisualManager::AddStunVisual(ITarget* t) {
    // Stun and fear hang on the view's object instead of the attack point, so they need a target
    // that has a view.
    AddMarker(*this, StunEffectsInUse, FreeStunEffect, StunPrefab, t, MarkerPlace::ViewOrigin, "stun");
}
void EffectsVisualManager::RemoveStunVisual(ITarget* t) { RemoveMarker(*this, StunEffectsInUse, FreeStunEffect, t); }

void EffectsVisualManager::AddFearVisual(ITarget* t) {
    AddMarker(*this, FearEffectsInUse, FreeFearEffect, FearPrefab, t, MarkerPlace::AboveView, "fear");
}
void EffectsVisualManager::RemoveFearVisual(ITarget* t) { RemoveMarker(*this, FearEffectsInUse, FreeFearEffect, t); }

// --- gauges

void EffectsVisualManager::SetEnergyOnHitEffect(StaticBase* tower, float value) {
    if (!Usable(tower)) return;
    engine::Ref<StaticBase> key(tower);
    EnergyOnHitVisualEffect* gauge = nullptr;
    if (auto it = EnergyOnHitEffectsInUse.find(key); it != EnergyOnHitEffectsInUse.end()) gauge = it->second.get();
    // The first value for a tower creates its gauge, so there is no separate add call; later
    // values skip this block and only reach SetValue.
    if (!Usable(gauge)) {
        gauge = PopFree(FreeEnergyOnHitEffects);
        if (!gauge) {
            if (!EnergyOnHitPrefab) {
                engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the energy gauge");
                return;
            }
            gauge = engine::Instantiate(*EnergyOnHitPrefab.get());
        }
        EnergyOnHitEffectsInUse[key] = gauge;
        gauge->gameObject()->SetActive(true);
        gauge->transform()->SetParent(tower->transform(), false);
        gauge->transform()->SetLocalPosition(engine::Vector3(1.4f, 1.0f, -2.2f));
    }
    gauge->SetValue(value);
}

void EffectsVisualManager::RemoveEnergyOnHit(StaticBase* tower) {
    if (IsPendingDestroy() || !tower) return;
    GiveBack(*this, EnergyOnHitEffectsInUse, FreeEnergyOnHitEffects, engine::Ref<StaticBase>(tower));
}

// Unlike the energy gauge, the charge gauge must be added before values are set. Adding it again
// keeps the same gauge but attaches it anew and resets its text to 0.
void EffectsVisualManager::AddCharge(StaticBase* tower) {
    if (!Usable(tower)) return;
    engine::Ref<StaticBase> key(tower);
    ChargeVisual* gauge = nullptr;
    if (auto it = ChargeEffectsInUse.find(key); it != ChargeEffectsInUse.end()) gauge = it->second.get();
    if (!Usable(gauge)) {
        gauge = PopFree(FreeChargeEffect);
        if (!gauge) {
            if (!ChargePrefab) {
                engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the charge gauge");
                return;
            }
            gauge = engine::Instantiate(*ChargePrefab.get());
        }
        ChargeEffectsInUse[key] = gauge;
    }
    gauge->gameObject()->SetActive(true);
    gauge->transform()->SetParent(tower->transform(), false);
    gauge->transform()->SetLocalPosition(engine::Vector3(2.28f, 4.01f, 0.38f));
    gauge->SetText(0);
}

// Never creates a gauge: a value for a tower without one is dropped.
void EffectsVisualManager::SetChargeValue(StaticBase* tower, float percent) {
    if (!tower) return;
    auto it = ChargeEffectsInUse.find(engine::Ref<StaticBase>(tower));
    if (it == ChargeEffectsInUse.end()) return;
    if (ChargeVisual* gauge = it->second.get(); Usable(gauge)) gauge->SetText(percent);
}

void EffectsVisualManager::RemoveCharge(StaticBase* tower) {
    if (IsPendingDestroy() || !tower) return;
    GiveBack(*this, ChargeEffectsInUse, FreeChargeEffect, engine::Ref<StaticBase>(tower));
}

// --- crit label

void EffectsVisualManager::ShowCrit(engine::GameObject* view) {
    if (!view) return;
    engine::TextMesh* label = PopFree(FreeTexts);
    if (!label) {
        if (!TextPrefab) {
            engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the crit label");
            return;
        }
        label = engine::Instantiate(*TextPrefab.get(), transform());
    }
    const engine::Vector3 at = view->transform().position();
    label->gameObject()->SetActive(true);
    label->transform()->SetPosition(at + engine::Vector3::up() * 3.0f);
    label->text = "crit!";
    // Restores full alpha, since the fade of the previous use left a pooled label at 0.
    label->color = engine::Color(1, 0, 0, 1);
    label->transform()->SetRotation(engine::Quaternion::Euler(-65, 90, 0));
    // The callback runs two seconds later, when the label or the manager may be gone, so it holds
    // references it can test instead of raw pointers.
    engine::Ref<engine::TextMesh> labelRef(label);
    engine::Ref<EffectsVisualManager> self(this);
    engine::Tweening::Move(*label->transform(), at + engine::Vector3::up() * 5.5f, 2.0f).OnComplete([self, labelRef] {
        if (self && labelRef) self->ReturnTextToPool(labelRef.get());
    });
    // Lasts as long as the move, whose completion returns the label, so the label has faded out by
    // the time it is switched off.
    engine::Tweening::Fade(*label, 0.0f, 2.0f);
}

// Call it once per showing: the stack does not check for duplicates, and a label pushed twice
// could be taken by two crits at once.
void EffectsVisualManager::ReturnTextToPool(engine::TextMesh* text) {
    if (!Usable(text)) return;
    text->gameObject()->SetActive(false);
    FreeTexts.emplace_back(text);
}

// --- burning pools

void EffectsVisualManager::SetUpAoeBurn(float radius, float duration, TargetAction action, ElementType /*element*/,
                                        engine::Vector3 position) {
    AOEBurnVisual* pool = PopFree(FreeAOEBurnEffect);
    if (!pool) {
        if (!AoeBurnPrefab) {
            engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the burning pool");
            return;
        }
        pool = engine::Instantiate(*AoeBurnPrefab.get(), transform());
    }
    pool->transform()->SetPosition(position);
    // The radius is used directly as the scale, so a radius of 3 gives (3, 3, 3).
    pool->transform()->SetLocalScale(engine::Vector3::one() * radius);
    pool->Activate(duration, std::move(action));
}

// Only pushes the pool on the stack. It does not switch it off, and no reparenting is needed
// because SetUpAoeBurn creates pools under the manager.
void EffectsVisualManager::FreeAoeBurn(AOEBurnVisual* pool) {
    if (Usable(pool)) FreeAOEBurnEffect.emplace_back(pool);
}

// --- shield flash

void EffectsVisualManager::DoPaladinEfect(engine::Transform* unitTransform) {
    if (!unitTransform) return;
    engine::GameObject* flash = PopFree(FreePaladinEffect);
    if (!flash) {
        if (!PaladinEffect) {
            engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no template for the shield flash");
            return;
        }
        flash = engine::Instantiate(*PaladinEffect.get());
    }
    flash->transform().SetParent(unitTransform);
    flash->SetActive(true);
    flash->transform().SetPosition(unitTransform->position() + unitTransform->up() * 2.0f);
    // No table records the flash, so this routine is its only way back to the stack. Each call has
    // its own flash, and several may run on one unit.
    StartRoutine(ReturnPaladin(flash));
}

engine::Routine EffectsVisualManager::ReturnPaladin(engine::Ref<engine::GameObject> flash) {
    co_await engine::Seconds{kPaladinTime};
    // The flash hangs on the unit during the wait and can be destroyed with it, so it is looked up
    // again here.
    engine::GameObject* f = flash.get();
    if (!f || f->IsPendingDestroy()) co_return;
    f->SetActive(false);
    f->transform().SetParent(transform());
    FreePaladinEffect.emplace_back(f);
}

// --- short disable arc

void EffectsVisualManager::ShowShortDisable(engine::Vector3 start, engine::Vector3 finish) {
    StartRoutine(ShortDisable(start, finish));
}

// Borrows a line from the same pool as the held arcs but does not register it in activeDisablers,
// so the redrawing has to happen in this loop.
engine::Routine EffectsVisualManager::ShortDisable(engine::Vector3 start, engine::Vector3 finish) {
    engine::Ref<engine::LineRenderer> line(GetFreeDisableRenderer());
    if (!line) co_return;
    float elapsed = 0;
    // Drawn before the first wait, so a reused line does not show its previous curve.
    DrawArc(start, finish, line.get());
    while (true) {
        co_await engine::EndOfFrame{};
        if (!line) co_return;
        elapsed += engine::Time::deltaTime();
        // With frames of 0.06 s, elapsed reaches 0.06, 0.12 and 0.18 with a redraw each time, then
        // 0.24 ends the loop. Switching the line off afterwards frees it for the next arc.
        if (elapsed >= kShortDisableTime) break;
        DrawArc(start, finish, line.get());
    }
    line->gameObject()->SetActive(false);
}

} // namespace game
