#pragma once
// The battle scene's one effects manager. Modules, battle objects, the unit
// views and the battle skill ask it for every effect that is not part of a
// tower's or unit's own view: status markers over units, gauges over towers,
// the "crit!" label, area-on-kill bursts, burning pools, shield flashes, short
// and held disabler arcs, and the jumps of chain attacks. Each kind of effect
// object has one pool; objects are made once and reused for the whole battle,
// so a pool only ever grows.
//
// Two pool rules: a table from the owner (a target or a tower, by identity) to
// the effect in use plus a last-in-first-out stack of free effects; or a list
// of every object made, scanned from the start for the first free one.
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "battle/ITarget.h"
#include "core/GameEnums.h"
#include "core/Generic.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/util/Math.h"
#include "visuals/AOEBurnVisual.h"
#include "visuals/AttackEffectsData.h"
#include "visuals/EffectMarkers.h"
#include "visuals/EnergyOnHitVisualEffect.h"
#include "visuals/VisualEffect.h"
#include "visuals/WorldLabels.h"

namespace game {

class Basis;
class ModulePrototype;
class StaticBase;
class GaussTowerProjectile;
class RocketDisabler;

enum class EffectType { AOEOnKill = 0, OnHit = 1, OnDie = 2 };

class EffectsVisualManager : public engine::Component {
public:
    static constexpr float disablerArcHeight = 7.0f;
    static constexpr float textureLengthScaleDisabler = 5.0f;
    static constexpr float textureScrollSpeedDisabler = 1.0f;
    static constexpr int kArcPoints = 11;
    static constexpr float kShortDisableTime = 0.2f;
    static constexpr float kPaladinTime = 1.0f;
    static constexpr float kLaserTime = 0.3f;
    static constexpr float kLightningTime = 0.2f;
    static constexpr float kMortarSpeed = 10.0f;
    static constexpr float kBulletSpeed = 50.0f;

    // The live manager of the battle scene; none outside a battle scene or once it is being
    // destroyed. The first manager keeps the link; a later one removes itself while the first exists.
    static EffectsVisualManager* Link();

    // --- templates (editor data). The by-element lists are indexed by ElementType.
    engine::Ref<VisualEffect> AOEDamageOnKill;
    engine::Ref<BurnEffectVisual> BurnPrefab;
    engine::Ref<DesolEffectVisual> DesolPrefab;
    engine::Ref<StunEffectVisual> StunPrefab;
    engine::Ref<FearEffectVisual> FearPrefab;
    engine::Ref<EnergyOnHitVisualEffect> EnergyOnHitPrefab;
    engine::Ref<ChargeVisual> ChargePrefab;
    engine::Ref<engine::TextMesh> TextPrefab;
    engine::Ref<AOEBurnVisual> AoeBurnPrefab;
    engine::Ref<engine::GameObject> PaladinEffect;
    engine::Ref<engine::GameObject> TowerDisablePrefab; // a world-space line of at least 11 points
    std::vector<engine::Ref<engine::LineRenderer>> LaserRender;
    std::vector<engine::Ref<engine::GameObject>> LaserDestruction;
    std::vector<engine::Ref<engine::GameObject>> BulletPrefabs;
    std::vector<engine::Ref<engine::GameObject>> MortarBullet;
    std::vector<std::shared_ptr<engine::Texture>> LightningTexture;
    engine::Ref<engine::GameObject> GaussTowerProjectilePrefab;
    engine::Ref<engine::LineRenderer> LightningBeamPrefab;

    // --- pools: owner tables and free stacks (the back is the top)
    std::unordered_map<engine::Ref<ITarget>, engine::Ref<BurnEffectVisual>> BurnEffectsInUse;
    std::vector<engine::Ref<BurnEffectVisual>> FreeBurnEffect;
    std::unordered_map<engine::Ref<ITarget>, engine::Ref<DesolEffectVisual>> DesolEffectsInUse;
    std::vector<engine::Ref<DesolEffectVisual>> FreeDesolEffect;
    std::unordered_map<engine::Ref<ITarget>, engine::Ref<StunEffectVisual>> StunEffectsInUse;
    std::vector<engine::Ref<StunEffectVisual>> FreeStunEffect;
    std::unordered_map<engine::Ref<ITarget>, engine::Ref<FearEffectVisual>> FearEffectsInUse;
    std::vector<engine::Ref<FearEffectVisual>> FreeFearEffect;
    std::unordered_map<engine::Ref<StaticBase>, engine::Ref<EnergyOnHitVisualEffect>> EnergyOnHitEffectsInUse;
    std::vector<engine::Ref<EnergyOnHitVisualEffect>> FreeEnergyOnHitEffects;
    std::unordered_map<engine::Ref<StaticBase>, engine::Ref<ChargeVisual>> ChargeEffectsInUse;
    std::vector<engine::Ref<ChargeVisual>> FreeChargeEffect;
    std::vector<engine::Ref<engine::TextMesh>> FreeTexts;
    std::vector<engine::Ref<AOEBurnVisual>> FreeAOEBurnEffect;
    std::vector<engine::Ref<engine::GameObject>> FreePaladinEffect;
    // Every burst made; a burst is free while its object is not active in the scene.
    std::vector<engine::Ref<VisualEffect>> AOEDict;

    // --- chain-attack pools
    std::vector<std::unique_ptr<AttackEffectsData>> LaserList; // beam records to draw
    std::vector<engine::Ref<engine::LineRenderer>> tempLineRenderer; // free laser lines
    std::vector<engine::Ref<engine::GameObject>> tempEndLasers;      // free laser end objects
    // Every lightning line made; one is free while its start colour is exactly white.
    std::vector<engine::Ref<engine::LineRenderer>> LightningLineRendererList;
    std::vector<engine::Ref<engine::GameObject>> bulletList;       // free while not active
    std::vector<engine::Ref<engine::GameObject>> mortarBulletList; // free while not active
    std::vector<engine::Ref<GaussTowerProjectile>> GaussTowerProjectileList; // free while not isActiv
    engine::Color initLightningColor = engine::Color(0.95f, 0.95f, 0.95f, 1.0f);

    // --- disabler arcs
    // One registered arc: the (disabler, tower) pair, compared by identity, the disabler's
    // attack point where the arc starts, and the arc's line.
    using DisablerPair = MPair<engine::Ref<engine::Component>, engine::Ref<StaticBase>>;
    struct DisablerArc {
        std::unique_ptr<DisablerPair> pair;
        engine::Ref<engine::Transform> attackPoint;
        engine::Ref<engine::LineRenderer> line;
    };
    std::vector<DisablerArc> activeDisablers;
    // Every arc line made; one is free while its object is off.
    std::vector<engine::Ref<engine::LineRenderer>> towerDisableRenderersList;
    DisablerPair* neededKey = nullptr; // the entry chosen for removal during an operation
    engine::Vector3 middleDisablerPoint;

    // --- operations
    // AOEOnKill: the burst of an area-on-kill module (ShowAOEOnKillEffect); other kinds show nothing.
    void ShowEffect(engine::Vector3 position, EffectType type, ElementType element,
                    const std::vector<ModulePrototype*>& modules, float aoe);
    // Reuses an idle burst; makes a new one only when none is idle and `modules` holds an
    // area-on-kill module.
    void ShowAOEOnKillEffect(engine::Vector3 position, ElementType element, const std::vector<ModulePrototype*>& modules,
                             float radius);

    // Status markers, one per target and kind. A second add for a target that has the marker
    // changes nothing; one remove takes it away whoever asked for it.
    void AddBurn(ITarget* t);
    void RemoveBurn(ITarget* t);
    void AddDesol(ITarget* t);
    void RemoveDesol(ITarget* t);
    void AddStunVisual(ITarget* t);
    void RemoveStunVisual(ITarget* t);
    void AddFearVisual(ITarget* t);
    void RemoveFearVisual(ITarget* t);

    // Gauges over towers. A tower is passed as its StaticBase (every tower is one).
    virtual void SetEnergyOnHitEffect(StaticBase* tower, float value);
    virtual void RemoveEnergyOnHit(StaticBase* tower);
    virtual void AddCharge(StaticBase* tower);
    virtual void SetChargeValue(StaticBase* tower, float percent);
    virtual void RemoveCharge(StaticBase* tower);

    // The rising "crit!" label at a view's object.
    virtual void ShowCrit(engine::GameObject* view);
    void ReturnTextToPool(engine::TextMesh* text);

    // A burning pool of `radius` at `position` for `duration` seconds of game time calling
    // `action` for the units inside it. The element does not change the look.
    void SetUpAoeBurn(float radius, float duration, TargetAction action, ElementType element, engine::Vector3 position);
    void FreeAoeBurn(AOEBurnVisual* pool);

    // A disabler arc between two fixed points for 0.2 s of game time.
    virtual void ShowShortDisable(engine::Vector3 start, engine::Vector3 finish);
    // One shield flash over the unit, back in the pool one second of game time later.
    void DoPaladinEfect(engine::Transform* unitTransform);

    // One chain-attack jump from `originalTarget` to each of `targets`, in the look the basis
    // name chooses. Beams complete at once (before the call returns), projectiles when they
    // arrive; an unknown look draws nothing and never completes. `time` is not used.
    virtual void DrawAdditionalAttack(ElementType element, const Basis* mBasis, std::function<void()> OnComplete,
                                      ITarget* originalTarget, float time, const std::vector<ITarget*>& targets);

    // The arc of a rocket-disabling unit to a tower, redrawn every frame. A tower has at most one:
    // the holder keeps it unless its attack point is farther than `radius` from the tower.
    template <class Disabler> void AddRocketDisableVisual(Disabler* rd, StaticBase* tb, float radius) {
        AddDisablerArc(rd, rd ? ArcStartOf(rd->attackPoint) : nullptr, tb, radius);
    }
    void AddDisablerArc(engine::Component* rd, engine::Transform* attackPoint, StaticBase* tb, float radius);
    // Removes the arc of tower `tb`, whichever disabler holds it (the end of the tower's
    // disable, which every disabler renews).
    void RemoveRocketDisableVisual(RocketDisabler* rd, StaticBase* tb);
    // Removes the arc of tower `tb` only when `rd` holds it: a disabler that loses sight of a
    // tower must not take down the arc of another disabler that still holds it.
    template <class Disabler> void RemoveOwnRocketDisableVisual(Disabler* rd, StaticBase* tb) {
        RemoveOwnDisablerArc(rd, tb);
    }
    void RemoveOwnDisablerArc(engine::Component* rd, StaticBase* tb);
    // A free arc line, switched on; a new one when none is free.
    engine::LineRenderer* GetFreeDisableRenderer();
    // Draws one arc on `line`: a quadratic curve from start to finish pulled up by the
    // arc height, with flickering widths and colours and a scrolling texture.
    void DrawArc(engine::Vector3 start, engine::Vector3 finish, engine::LineRenderer* line);
    // Redraws every registered arc (the first pass of the per-frame step).
    void CheckActiveDisablers();

    void Awake() override;
    // Per frame: the arc pass (while any arc is registered), then the beam pass.
    void Update() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("AOEDamageOnKill", AOEDamageOnKill);
        v("BurnPrefab", BurnPrefab);
        v("DesolPrefab", DesolPrefab);
        v("StunPrefab", StunPrefab);
        v("FearPrefab", FearPrefab);
        v("EnergyOnHitPrefab", EnergyOnHitPrefab);
        v("ChargePrefab", ChargePrefab);
        v("TextPrefab", TextPrefab);
        v("AoeBurnPrefab", AoeBurnPrefab);
        v("PaladinEffect", PaladinEffect);
        v("TowerDisablePrefab", TowerDisablePrefab);
        v("LaserRender", LaserRender);
        v("LaserDestruction", LaserDestruction);
        v("BulletPrefabs", BulletPrefabs);
        v("MortarBullet", MortarBullet);
        v("LightningTexture", LightningTexture);
        v("GaussTowerProjectilePrefab", GaussTowerProjectilePrefab);
        v("LightningBeamPrefab", LightningBeamPrefab);
    }

private:
    static engine::Transform* ArcStartOf(engine::Transform* t) { return t; }
    static engine::Transform* ArcStartOf(engine::GameObject* go) { return go ? &go->transform() : nullptr; }

    // The beam pass of the per-frame step.
    void DrawBeams();
    // Chain-attack objects from their pools, or new from the element's template; none without one.
    engine::LineRenderer* TakeLaserLine(ElementType element);
    engine::GameObject* TakeLaserEnd(ElementType element);
    engine::LineRenderer* TakeLightningLine(ElementType element);
    engine::GameObject* TakeBullet(ElementType element);
    engine::GameObject* TakeMortarShell(ElementType element);
    GaussTowerProjectile* TakeGaussSlug();
    engine::Routine ReturnPaladin(engine::Ref<engine::GameObject> flash);
    engine::Routine ShortDisable(engine::Vector3 start, engine::Vector3 finish);

    // Arc widths flicker from the manager's own generator, so effects never change the game's random sequence.
    std::minstd_rand arcRandom_{20161u};
};

} // namespace game
