#pragma once
// A timed effect on a battle object. The buff only keeps the effect's identity,
// time and stacking group and raises its hooks; its creator changes the carrier
// in those hooks and undoes the change in OnEnd. AddBuff holds the one stacking
// rule every creator goes by.
#include <typeindex>
#include <typeinfo>

#include "battle/BuffTag.h"
#include "core/GameEnums.h"
#include "engine/object/Component.h"
#include "engine/util/Event.h"

namespace game {

class Base;
class IBaseControl;
class IMovement;
class ITarget;

// The creator's class, the stacking key of a buff.
using BuffTypeId = std::type_index;
template <class T> BuffTypeId BuffTypeOf() { return std::type_index(typeid(T)); }

class Buff final : public engine::Component {
public:
    using Hook = engine::Delegate<void()>;
    using DieHook = engine::Delegate<void(IBaseControl*)>;

    BuffTag MyTag = BuffTag::None;
    BuffTypeId BuffType = BuffTypeOf<Buff>();
    ElementType MyElement = ElementType::None;
    float Duration = 0;
    engine::Ref<Base> MyBase;
    engine::Ref<IMovement> MyMovement;
    engine::Ref<Base> OriginOfBuff;

    // The new buff, or none when the rule refused it or refreshed a match. `tB` is the origin
    // tower or none; its element is `originElement`.
    static Buff* AddBuff(engine::GameObject& go, Base* tB, BuffTypeId buffType, float duration, int Stacks,
                         BuffTag tag, bool force, bool replace, ElementType originElement = ElementType::None);
    static Buff* AddBuff(ITarget* t, Base* tB, BuffTypeId buffType, float duration, int Stacks, BuffTag tag,
                         bool force, bool replace, ElementType originElement = ElementType::None);
    static Buff* AddBuff(Base* t, Base* tB, BuffTypeId buffType, float duration, int Stacks, BuffTag tag, bool force,
                         bool replace, ElementType originElement = ElementType::None);

    void Init(Base* tB, BuffTypeId buffType, float duration, BuffTag tag, ElementType originElement);
    void Init() {}

    void AddOnUpdate(Hook h) { OnUpdate.Add(std::move(h)); }
    void RemoveOnUpdate(const Hook& h) { OnUpdate.Remove(h); }
    void AddOnFixedTimeUpdate(Hook h) { OnFixedTimeUpdate.Add(std::move(h)); }
    void RemoveOnFixedTimeUpdate(const Hook& h) { OnFixedTimeUpdate.Remove(h); }
    void AddOnDie(DieHook h) { OnDie.Add(std::move(h)); }
    void RemoveOnDie(const DieHook& h) { OnDie.Remove(h); }
    void AddOnBuffKill(Hook h) { OnBuffKill.Add(std::move(h)); }
    void RemoveOnBuffKill(const Hook& h) { OnBuffKill.Remove(h); }
    void AddOnEnd(Hook h) { OnEnd.Add(std::move(h)); }
    void RemoveOnEnd(const Hook& h) { OnEnd.Remove(h); }
    // Nothing raises it.
    void AddOnAttack(Hook h) { OnAttack.Add(std::move(h)); }
    void RemoveOnAttack(const Hook& h) { OnAttack.Remove(h); }

    void Update() override;
    void FixedUpdate() override;
    // Every way a buff ends comes through here: OnEnd, then the hooks are dropped.
    void OnDestroy() override;

private:
    void OnDieStartEvent(IBaseControl* carrier);
    float CarrierHP() const;

    engine::Event<> OnUpdate;
    engine::Event<> OnFixedTimeUpdate;
    engine::Event<IBaseControl*> OnDie;
    engine::Event<> OnBuffKill;
    engine::Event<> OnEnd;
    engine::Event<> OnAttack;
    bool ended_ = false;
};

} // namespace game
