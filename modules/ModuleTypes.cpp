/*
 * Registers the module classes as assets, and Prototype as a component, under fixed names.
 * ModulePrototype::SpriteName looks a module's name up by its dynamic type, so the strings given
 * here end up in description texts as class lines and contributor tags.
 */
#include "modules/ModuleTypes.h"

#include "modules/AOEBurn.h"
#include "modules/AOEDamageOnKill.h"
#include "modules/AOEKnockBackOnKill.h"
#include "modules/AOESlowOnKill.h"
#include "modules/AOEStunOnKill.h"
#include "modules/AOEUp.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/AttackSpeedUp.h"
#include "modules/Burn.h"
#include "modules/ChainAttack.h"
#include "modules/Charge.h"
#include "modules/CostDecrease.h"
#include "modules/CriticalStrike.h"
#include "modules/DamageFromEnergy.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/DesolatorOnHit.h"
#include "modules/EmptyModule.h"
#include "modules/EnergyOnHit.h"
#include "modules/EnergyOnKill.h"
#include "modules/Fear.h"
#include "modules/Income.h"
#include "modules/Infest.h"
#include "modules/KnockBackOnHit.h"
#include "modules/LevelUp.h"
#include "modules/LivesUpOnKill.h"
#include "modules/Mirror.h"
#include "modules/ModulePrototype.h"
#include "modules/Overkill.h"
#include "modules/PercentDamage.h"
#include "modules/Prototype.h"
#include "modules/RaiseDead.h"
#include "modules/RangeHeatUp.h"
#include "modules/RangeUp.h"
#include "modules/Recycle.h"
#include "modules/SelfDestruct.h"
#include "modules/SlowOnHit.h"
#include "modules/SplitShot.h"
#include "modules/StunOnHit.h"
#include "engine/content/Register.h"

namespace game {

// The seven family classes are left out. Each has a pure virtual CalculateEffects, so no object
// can have one of them as its exact class, and SpriteName never has to look one up. A new concrete
// module class needs its header included above and a line here.
void RegisterModuleTypes() {
    using engine::RegisterAsset;
    using engine::RegisterComponent;

    // The name is a separate string that the compiler can't check against the class, so the two
    // have to be kept in step by hand. Changing a string changes what SpriteName returns, and with
    // it the text built from that name.
    RegisterAsset<ModulePrototype>("ModulePrototype");
    RegisterAsset<LevelUp>("LevelUp");
    RegisterAsset<Mirror>("Mirror");
    RegisterAsset<Recycle>("Recycle");
    RegisterAsset<EmptyModule>("EmptyModule");
    RegisterAsset<AOEUp>("AOEUp");
    RegisterAsset<AttackSpeedUp>("AttackSpeedUp");
    RegisterAsset<CostDecrease>("CostDecrease");
    RegisterAsset<CriticalStrike>("CriticalStrike");
    // With this entry, a value line changed by a DamageUp ends in "|DamageUp".
    RegisterAsset<DamageUp>("DamageUp");
    RegisterAsset<RangeUp>("RangeUp");
    RegisterAsset<AttackSpeedHeatUp>("AttackSpeedHeatUp");
    RegisterAsset<DamageHeatUp>("DamageHeatUp");
    RegisterAsset<RangeHeatUp>("RangeHeatUp");
    RegisterAsset<AOEBurn>("AOEBurn");
    RegisterAsset<EnergyOnHit>("EnergyOnHit");
    RegisterAsset<PercentDamage>("PercentDamage");
    RegisterAsset<KnockBackOnHit>("KnockBackOnHit");
    RegisterAsset<Burn>("Burn");
    RegisterAsset<DesolatorOnHit>("DesolatorOnHit");
    RegisterAsset<Fear>("Fear");
    RegisterAsset<SlowOnHit>("SlowOnHit");
    RegisterAsset<StunOnHit>("StunOnHit");
    RegisterAsset<Infest>("Infest");
    RegisterAsset<EnergyOnKill>("EnergyOnKill");
    RegisterAsset<Overkill>("Overkill");
    RegisterAsset<LivesUpOnKill>("LivesUpOnKill");
    RegisterAsset<RaiseDead>("RaiseDead");
    RegisterAsset<AOEDamageOnKill>("AOEDamageOnKill");
    RegisterAsset<AOESlowOnKill>("AOESlowOnKill");
    RegisterAsset<AOEStunOnKill>("AOEStunOnKill");
    RegisterAsset<AOEKnockBackOnKill>("AOEKnockBackOnKill");
    RegisterAsset<Charge>("Charge");
    RegisterAsset<DamageFromEnergy>("DamageFromEnergy");
    RegisterAsset<Income>("Income");
    RegisterAsset<SelfDestruct>("SelfDestruct");
    RegisterAsset<ChainAttack>("ChainAttack");
    RegisterAsset<SplitShot>("SplitShot");
    // The only type here that goes through RegisterComponent; the module classes above all use
    // RegisterAsset.
    RegisterComponent<Prototype>("Prototype");
}

} // namespace game
