// The chain-attack jumps of the effects manager. The drawing decides when a
// jump's damage lands: at once for the beam looks, when the projectile arrives
// for the others. The element picks the template only when a new object is
// made, so a reused object keeps the look it was made with.
#include <algorithm>
#include <string>

#include "core/Basis.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "visuals/EffectsVisualManager.h"
#include "visuals/PooledCopy.h"
#include "visuals/GaussTowerProjectile.h"

namespace game {

namespace {

// Laser and Lightning are beams kept in LaserList and redrawn by DrawBeams; Gauss, Mortar and
// Bullet are projectiles that carry their own completion; None draws nothing.
enum class ChainLook { Laser, Lightning, Gauss, Mortar, Bullet, None };

// Matches the basis name exactly, including case. A tower kind whose name is not listed here gets
// None, and its chain then stops without a completion, so a new kind that should chain must be
// added.
ChainLook LookOf(const Basis* basis) {
    if (!basis) return ChainLook::None;
    const std::string& n = basis->Name;
    if (n == "Laser" || n == "LaserPremium") return ChainLook::Laser;
    if (n == "Disruptor") return ChainLook::Lightning;
    if (n == "Gauss" || n == "GaussPremium") return ChainLook::Gauss;
    if (n == "Mortar") return ChainLook::Mortar;
    if (n == "Rocket" || n == "RocketPremium" || n == "Arrows") return ChainLook::Bullet;
    return ChainLook::None;
}

// The template of an element in a by-element list, or none.
template <class T> const T* ByElement(const std::vector<engine::Ref<T>>& list, ElementType element) {
    // Lists must be ordered by the numeric value of ElementType. A short list or an empty slot
    // gives null, and a negative value turns into a huge index that fails the bound check.
    const size_t i = static_cast<size_t>(element);
    return i < list.size() ? list[i].get() : nullptr;
}

// Where a chain jump leaves from or aims at: the unit's attack point.
bool AimPoint(ITarget* t, engine::Vector3& out) {
    // On a null target the output is left untouched. The second mortar leg depends on this to keep
    // its launch aim.
    if (!t) return false;
    if (engine::Transform* point = t->AttackPoint()) {
        out = point->position();
        return true;
    }
    out = t->GlobalPosition();
    return true;
}

// Halving works on the current widths, so it may be applied only once, when a line is made. Doing
// it on reuse would take a width of 1 to 0.5, then 0.25, and so on.
void HalveWidths(engine::LineRenderer& line) {
    line.startWidth *= 0.5f;
    line.endWidth *= 0.5f;
}

// Like HalveWidths, this is for newly made objects only, since each call shrinks the object again.
void HalveScale(engine::GameObject& go) { go.transform().SetLocalScale(go.transform().localScale() * 0.5f); }

// The first object of a list that is not active in the scene.
engine::GameObject* FirstInactive(const std::vector<engine::Ref<engine::GameObject>>& list) {
    // Being inactive is the only sign that an object is free, so whoever takes one must activate
    // it before the next take, or the same object would be handed out twice.
    for (const auto& r : list)
        if (engine::GameObject* go = r.get(); go && !go->IsPendingDestroy() && !go->activeInHierarchy()) return go;
    return nullptr;
}

} // namespace

// Draws one jump from the original target to each listed target and arranges for OnComplete to
// run. Beams run it once per call, even with several targets, before this method returns.
// Projectiles run it once for each one that arrives, so three bullets give three calls at
// different times. An empty OnComplete is allowed and simply skipped.
void EffectsVisualManager::DrawAdditionalAttack(ElementType element, const Basis* mBasis,
                                                std::function<void()> OnComplete, ITarget* originalTarget,
                                                float /*time*/, const std::vector<ITarget*>& targets) {
    const ChainLook look = LookOf(mBasis);
    if (look == ChainLook::None) return; // nothing drawn and no completion: the chain ends here

    if (look == ChainLook::Laser || look == ChainLook::Lightning) {
        auto record = std::make_unique<AttackEffectsData>();
        // Both bounds are included, so a name runs from "Laser_10000" to "Laser_999998".
        std::uniform_int_distribution<int> label(10000, 999998);
        record->towerName = mBasis->Name + "_" + std::to_string(label(arcRandom_));
        record->element = element;
        record->OnComplete = OnComplete;
        record->originalTarget = originalTarget;
        record->isLightning = look == ChainLook::Lightning;
        for (ITarget* t : targets) {
            record->targets.emplace_back(t);
            // Lines and targets are paired by index in DrawBeams. A null line does not shift the
            // pairs: free lines are used up first, and once a template is found missing, the
            // remaining targets of this call get none either.
            engine::LineRenderer* line = record->isLightning ? TakeLightningLine(element) : TakeLaserLine(element);
            if (line) {
                record->laserLineList.emplace_back(line);
                // Hidden until DrawBeams has set both ends; a reused line would otherwise show for
                // a moment at the place of its previous jump.
                line->SetEnabled(false);
            }
            if (!record->isLightning) {
                if (engine::GameObject* end = TakeLaserEnd(element)) {
                    record->LaserEnd.emplace_back(end);
                    end->SetActive(false);
                }
            }
        }
        // This is the moment of expiry, not a duration; DrawBeams compares it with the current
        // time.
        record->time = engine::Time::time() + (record->isLightning ? kLightningTime : kLaserTime);
        // The record is stored before the callback runs, so a callback that starts a further jump
        // finds the list complete. After the move the local OnComplete must be used, as record is
        // empty.
        LaserList.push_back(std::move(record));
        if (OnComplete) OnComplete();
        return;
    }

    engine::Vector3 from;
    for (ITarget* t : targets) {
        engine::Vector3 to;
        // A missing start or target launches nothing and never completes.
        if (!AimPoint(originalTarget, from) || !AimPoint(t, to)) continue;
        switch (look) {
        case ChainLook::Gauss: {
            GaussTowerProjectile* slug = TakeGaussSlug();
            // Without a slug the remaining targets are dropped too, because they would need the
            // same template. The shell and bullet cases do the same.
            if (!slug) return;
            // The callback is copied into the closure because it runs on arrival, long after this
            // call has returned.
            std::function<void()> done = OnComplete;
            slug->Init(to, element, from, [done](float, float, engine::Vector3) {
                if (done) done();
            }, 0, 0.3f);
            break;
        }
        case ChainLook::Mortar: {
            engine::GameObject* shell = TakeMortarShell(element);
            if (!shell) return;
            shell->transform().SetPosition(from);
            shell->transform().LookAt(to);
            shell->SetActive(true);
            // The shell flies in two straight legs over a point one unit above the middle. From
            // (0,0,0) to (4,0,0) the top is (2,1,0).
            const engine::Vector3 top = (from + to) * 0.5f + engine::Vector3::up();
            engine::Ref<engine::GameObject> shellRef(shell);
            engine::Ref<ITarget> target(t);
            std::function<void()> done = OnComplete;
            // Speed-based, so the constant is a speed and a longer jump takes longer, which also
            // delays its damage.
            engine::Tweening::Move(shell->transform(), top, kMortarSpeed)
                .SetSpeedBased()
                .OnComplete([shellRef, target, to, done] {
                    // Handles are looked up again here because the shell or the unit may have been
                    // destroyed in flight. If the shell is gone at the top, there is no second leg
                    // and no completion.
                    engine::GameObject* s = shellRef.get();
                    if (!s) return;
                    // The second leg aims where the unit is when the first ends; a unit gone by
                    // then leaves the aim where it was at launch.
                    engine::Vector3 aim = to;
                    AimPoint(target.get(), aim);
                    engine::Tweening::Move(s->transform(), aim, kMortarSpeed).SetSpeedBased().OnComplete([shellRef, done] {
                        // Deactivating the shell is what returns it to the pool. This comes before
                        // the callback, so a jump started from there can already reuse it.
                        if (engine::GameObject* s2 = shellRef.get()) s2->SetActive(false);
                        if (done) done();
                    });
                });
            break;
        }
        case ChainLook::Bullet: {
            engine::GameObject* bullet = TakeBullet(element);
            if (!bullet) return;
            bullet->transform().SetPosition(from);
            bullet->transform().LookAt(to);
            bullet->SetActive(true);
            engine::Ref<engine::GameObject> bulletRef(bullet);
            std::function<void()> done = OnComplete;
            // The bullet flies to the point taken at launch and does not follow a moving unit,
            // unlike the second leg of a mortar shell.
            engine::Tweening::Move(bullet->transform(), to, kBulletSpeed).SetSpeedBased().OnComplete([bulletRef, done] {
                if (engine::GameObject* b = bulletRef.get()) b->SetActive(false);
                if (done) done();
            });
            break;
        }
        default: break;
        }
    }
}

// Moves live beams with their units and retires expired ones. It has to run every frame: beams are
// first enabled here, and their lines become reusable only here.
void EffectsVisualManager::DrawBeams() {
    const float now = engine::Time::time();
    for (size_t i = 0; i < LaserList.size();) {
        AttackEffectsData& record = *LaserList[i];
        // A record stamped 12.0 is still drawn at exactly 12.0 and is retired on the first pass
        // after that.
        if (!(record.time < now)) {
            engine::Vector3 from;
            const bool hasStart = AimPoint(record.originalTarget.get(), from);
            for (size_t k = 0; k < record.laserLineList.size(); ++k) {
                engine::LineRenderer* line = record.laserLineList[k].get();
                engine::Vector3 to;
                // When either unit is gone the line is skipped, not hidden: it keeps its last ends
                // until the record expires, or stays disabled if it was never drawn.
                if (!line || !hasStart || k >= record.targets.size() || !AimPoint(record.targets[k].get(), to)) continue;
                if (line->positionCount() < 2) line->SetPositionCount(2);
                line->SetPosition(0, from);
                line->SetPosition(1, to);
                if (!line->enabled()) line->SetEnabled(true);
            }
            ++i;
            continue;
        }
        for (const auto& l : record.laserLineList) {
            engine::LineRenderer* line = l.get();
            if (!line) continue;
            line->SetEnabled(false);
            // Lightning lines never leave LightningLineRendererList, so a white start colour marks
            // them free. Laser lines were removed from their pool when taken and have to be put
            // back.
            if (record.isLightning) line->startColor = engine::Color::white(); // free for the next jump
            else tempLineRenderer.emplace_back(line);
        }
        for (const auto& e : record.LaserEnd) {
            engine::GameObject* end = e.get();
            if (!end) continue;
            end->SetActive(false);
            tempEndLasers.emplace_back(end);
        }
        record.laserLineList.clear();
        record.LaserEnd.clear();
        // The index is not advanced, because erasing moves the next record into this place.
        LaserList.erase(LaserList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

engine::LineRenderer* EffectsVisualManager::TakeLaserLine(ElementType element) {
    // Taking a line removes it from the pool, so it belongs to one record until DrawBeams returns
    // it. Destroyed entries met on the way are dropped for good.
    while (!tempLineRenderer.empty()) {
        engine::LineRenderer* line = tempLineRenderer.front().get();
        tempLineRenderer.erase(tempLineRenderer.begin());
        if (line && !line->IsPendingDestroy()) return line;
    }
    const engine::LineRenderer* prefab = ByElement(LaserRender, element);
    if (!prefab) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no laser line template for element ",
                             static_cast<int>(element));
        return nullptr;
    }
    engine::LineRenderer* line = engine::Instantiate(*prefab, transform());
    HalveWidths(*line);
    return line;
}

engine::GameObject* EffectsVisualManager::TakeLaserEnd(ElementType element) {
    // Same scheme as the laser lines: removed when taken, put back by DrawBeams on expiry.
    while (!tempEndLasers.empty()) {
        engine::GameObject* end = tempEndLasers.front().get();
        tempEndLasers.erase(tempEndLasers.begin());
        if (end && !end->IsPendingDestroy()) return end;
    }
    const engine::GameObject* prefab = ByElement(LaserDestruction, element);
    if (!prefab) return nullptr; // the end objects are optional: nothing shows them
    engine::GameObject* end = engine::Instantiate(*prefab, transform());
    HalveScale(*end);
    return end;
}

engine::LineRenderer* EffectsVisualManager::TakeLightningLine(ElementType element) {
    for (const auto& l : LightningLineRendererList) {
        engine::LineRenderer* line = l.get();
        // White means free, so initLightningColor must be some other colour; with white, a busy
        // line would be handed out again while still in use.
        if (line && !line->IsPendingDestroy() && line->startColor == engine::Color::white()) {
            line->startColor = initLightningColor;
            line->SetEnabled(true);
            return line;
        }
    }
    if (!LightningBeamPrefab) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no lightning line template");
        return nullptr;
    }
    engine::LineRenderer* line = engine::Instantiate(*LightningBeamPrefab.get(), transform());
    LightningLineRendererList.emplace_back(line);
    const size_t i = static_cast<size_t>(element);
    // Without a texture for the element the line keeps the one from its template.
    if (i < LightningTexture.size() && LightningTexture[i])
        if (auto material = line->material()) material->SetMainTexture(LightningTexture[i]);
    HalveWidths(*line);
    // Marked busy at once, so that a second jump of the same call takes another line.
    line->startColor = initLightningColor;
    return line;
}

engine::GameObject* EffectsVisualManager::TakeBullet(ElementType element) {
    // A free bullet is returned as it is, still inactive; the caller places it first and then
    // activates it, so it does not appear at its old position.
    if (engine::GameObject* free = FirstInactive(bulletList)) return free;
    const engine::GameObject* prefab = ByElement(BulletPrefabs, element);
    if (!prefab) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no bullet template for element ",
                             static_cast<int>(element));
        return nullptr;
    }
    engine::GameObject* bullet = engine::Instantiate(*prefab, transform());
    // The list keeps the bullet for good; only its active state changes between flights.
    bulletList.emplace_back(bullet);
    HalveScale(*bullet);
    return bullet;
}

engine::GameObject* EffectsVisualManager::TakeMortarShell(ElementType element) {
    // Reuse comes before the template lookup, so a free shell serves even an element that has no
    // template of its own.
    if (engine::GameObject* free = FirstInactive(mortarBulletList)) return free;
    const engine::GameObject* prefab = ByElement(MortarBullet, element);
    if (!prefab) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no mortar shell template for element ",
                             static_cast<int>(element));
        return nullptr;
    }
    engine::GameObject* shell = engine::Instantiate(*prefab, transform());
    mortarBulletList.emplace_back(shell);
    shell->SetActive(true);
    HalveScale(*shell);
    return shell;
}

GaussTowerProjectile* EffectsVisualManager::TakeGaussSlug() {
    // Slugs are told apart by their own isActiv flag rather than by the active state of their
    // object, which is switched on below when the slug is made.
    if (GaussTowerProjectile* free =
            FirstFree(GaussTowerProjectileList, [](const GaussTowerProjectile& s) { return !s.isActiv; }))
        return free;
    if (!GaussTowerProjectilePrefab) {
        engine::Log::Warning("EffectsVisualManager '", gameObject()->name, "': no gauss slug template");
        return nullptr;
    }
    GaussTowerProjectile* slug =
        CopyWith<GaussTowerProjectile>(*GaussTowerProjectilePrefab.get(), transform(),
                                       "EffectsVisualManager '" + gameObject()->name + "'", "gauss slug",
                                       "GaussTowerProjectile");
    // Making the copy can fail, and the caller then stops launching. Nothing has been added to the
    // list at this point.
    if (!slug) return nullptr;
    engine::GameObject* copy = slug->gameObject();
    // The copy takes the manager's layer and a neutral local transform, so nothing set on the
    // template's own transform or layer carries over into the flight.
    copy->layer = gameObject()->layer;
    copy->transform().SetLocalPosition(engine::Vector3::zero());
    copy->transform().SetLocalRotation(engine::Quaternion::identity());
    copy->transform().SetLocalScale(engine::Vector3::one());
    copy->SetActive(true);
    GaussTowerProjectileList.emplace_back(slug);
    return slug;
}

} // namespace game
