#pragma once
// The battle object of a tower. The tower builder binds it to a prototype and a
// build spot; from then on it takes the stats of its current level from the
// prototype, pours them into its gun (a ModuleAttacker), runs the module hooks
// of that level, collects module energy for the bank, levels up and is sold on
// the player's order. A sale is the only end of a tower.
#include <variant>
#include <vector>

#include "battle/CurrentDropAreaBonus.h"
#include "battle/StaticBase.h"
#include "battle/TowerEvents.h"
#include "core/GameEnums.h"
#include "engine/physics/Collider.h"
#include "engine/util/Event.h"
#include "modules/TowerStats.h"

namespace game {

class DropArea;
class ModuleAttacker;
class Prototype;
class TowerBase;

// The tower's level-change event. Module handlers take the tower; the tower view's take nothing.
// Both kinds share one list, so every handler runs in the order it was added.
class TowerLevelUpEvent {
public:
    using Handler = engine::Delegate<void(TowerBase*)>;
    using PlainHandler = engine::Delegate<void()>;

    void Add(Handler h) { handlers_.emplace_back(std::move(h)); }
    bool Remove(const Handler& h) { return RemoveLast(h); }
    void AddPlain(PlainHandler h) { handlers_.emplace_back(std::move(h)); }
    bool RemovePlain(const PlainHandler& h) { return RemoveLast(h); }
    bool Contains(const Handler& h) const;
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    void Raise(TowerBase* tower) const;

private:
    using Entry = std::variant<Handler, PlainHandler>;
    template <class H> bool RemoveLast(const H& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            const H* held = std::get_if<H>(&*it);
            if (held && *held == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    std::vector<Entry> handlers_;
};

class TowerBase : public StaticBase, public ITowerEvents {
public:
    using Base::Init;

    // The tower's own volume; on from the spawn end until the sale.
    engine::Ref<engine::Collider> col;
    // The modules active at the current level.
    ModuleSet MyModes;
    // The build spot; set by the builder right after Init, cleared when the spot is freed.
    engine::Ref<DropArea> DropAreaPosition;
    // View hooks: the sale animation (seconds until the tower goes), the energy pop-up, the selection marker.
    engine::Event<float> sellAction;
    engine::Event<float> AddEnergy;
    engine::Event<bool> SelectTowerAction;
    // From the spawn end until the sale.
    bool isSpawned = false;
    // The level's values before buffs.
    float baseRange = 0;
    int BuildCost = 0;
    // Price of the next level; 0 at the last level.
    int LevelUpCost = 0;
    // The basis part of that price.
    int BaseLevelUpCost = 0;
    // The basis's first cost plus every basis part paid for level-ups.
    int BaseTotalCost = 0;
    // Every physics step; emptied at every level change.
    engine::Event<TowerBase*> OnUpdateTower;
    // Every attack start of the tower's guns, after the gun has taken the shot's damage; emptied at
    // every level change.
    engine::Event<TowerBase*, ITarget*> OnAttackTower;
    // After every level change, level 1 included.
    TowerLevelUpEvent OnLevelUpEvent;
    float BaseDamage = 0;
    float BaseAttackSpeed = 0;
    CurrentDropAreaBonus MyBonus = CurrentDropAreaBonus::None;
    engine::Ref<Prototype> MyPrototype;
    // Share of the invested energy refunded at the sale.
    float sellPersent = 0.7f;
    // Current level, from 1.
    int MyLevel = 0;

    // Binds a new tower to its prototype and its spot's bonus and announces "TowerBuild".
    void Init(Prototype* prot, CurrentDropAreaBonus bonus);
    // Takes the stats of `level` and raises OnLevelUpEvent. Also the tower's answer to the
    // level setter of every battle object; the tower keeps its own level in MyLevel.
    void SetLevel(int level) override;
    // Pours a level's stats into the tower and its gun; the spot bonus is applied to `stats` itself.
    void SetStats(TowerStats& stats);
    // Pays the next level and takes it; nothing without the energy, and nothing at the last level.
    void LevelUp();
    bool IsMaxLevel() const;
    // The next level with the spot bonus and the buffs acting now; the current level at the last level.
    [[nodiscard]] TowerStats GetNextTowerStats();
    // The sale refund: sellPersent x the invested energy, truncated.
    int GetSpendEnergy() const;
    // The energy invested: the first basis cost and every level-up paid.
    int SpendEnergyTotal() const { return _spendEnergy; }
    // Switches the tower off at once; the spot stays blocked until the object goes `timeToDie`
    // game seconds later. A second call does nothing.
    void SellTower(float timeToDie);
    void SelectTower(bool showSelect) { SelectTowerAction.Raise(showSelect); }
    // Module energy not yet handed to the bank.
    float Energy() const { return _energy; }
    // Whole units above 1 go to the bank at once; the fraction stays on the gauge.
    void SetEnergy(float value);
    void AddEnergyTogenerator();
    void CheckRecycleMod();
    void ApplyBonus(TowerStats& stats) const;
    void ApplyBuff(TowerStats& stats) const;
    // The first gun; none when the template's first gun is not a ModuleAttacker.
    ModuleAttacker* Gun() const;
    bool IsSold() const { return sold_; }

    // --- ITowerEvents
    ElementType MyElement() const override { return myElement_; }
    void AddSellAction(FloatHandler h) override { sellAction.Add(std::move(h)); }
    void RemoveSellAction(const FloatHandler& h) override { sellAction.Remove(h); }
    void AddAddEnergy(FloatHandler h) override { AddEnergy.Add(std::move(h)); }
    void RemoveAddEnergy(const FloatHandler& h) override { AddEnergy.Remove(h); }
    void AddSelectTowerAction(BoolHandler h) override { SelectTowerAction.Add(std::move(h)); }
    void RemoveSelectTowerAction(const BoolHandler& h) override { SelectTowerAction.Remove(h); }
    void AddOnLevelUpEvent(LevelHandler h) override { OnLevelUpEvent.AddPlain(std::move(h)); }
    void RemoveOnLevelUpEvent(const LevelHandler& h) override { OnLevelUpEvent.RemovePlain(h); }

    // A tower ends only through its sale.
    void DieEnd() override {}
    void SpawnEnd() override;
    // Level 1, then the wiring and the spawn in place.
    void Start() override;
    void FixedUpdate() override;
    // Follows a moving spot.
    void Update() override;

    template <class V> void Fields(V& v) {
        StaticBase::Fields(v);
        v("col", col);
        v("sellPersent", sellPersent);
    }

protected:
    void OnAttackStartEvent(IAttacker* gun, engine::Vector3 point, ITarget* target,
                            const HitCallback& onAttackConnected) override;

private:
    engine::Routine KillEnumerator(float timeToDie);
    // The hash of the spot's position, as the analytics hooks identify spots.
    int SpotId() const;
    void ApplyLevel(TowerStats& stats, int level);

    ElementType myElement_ = ElementType::None;
    float _energy = 0;
    int _spendEnergy = 0;
    bool sold_ = false;
};

} // namespace game
