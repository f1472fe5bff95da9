/*
 * Ties the component classes of views, effects and decoration to the names under which the content
 * system knows them. It is one flat run of independent calls with no branches and no state of its
 * own. The headers are included in full because each class is handed over as a template argument,
 * so a new component needs both its include and its line here.
 */
#include "visuals/VisualTypes.h"

#include "visuals/AOEBurnVisual.h"
#include "visuals/ArcScript.h"
#include "visuals/BasicMeleeVisual.h"
#include "visuals/CameraAutoFacing.h"
#include "visuals/DefaultUnitVisual.h"
#include "visuals/DisruptorTowerVisual.h"
#include "visuals/EffectMarkers.h"
#include "visuals/EffectsVisualManager.h"
#include "visuals/EnergyOnHitVisualEffect.h"
#include "visuals/GatlingData.h"
#include "visuals/GatlingTowerVisual.h"
#include "visuals/GaussTowerCharge.h"
#include "visuals/GaussTowerProjectile.h"
#include "visuals/GaussTowerVisual.h"
#include "visuals/HPBarController.h"
#include "visuals/LaserTowerVisual.h"
#include "visuals/ModelData.h"
#include "visuals/MortarTowerVisual.h"
#include "visuals/PathShower.h"
#include "visuals/PlasmaModelData.h"
#include "visuals/RocketTowerProjectile.h"
#include "visuals/RocketTowerVisual.h"
#include "visuals/TowerVisual.h"
#include "visuals/UnitModelData.h"
#include "visuals/UnitVisual.h"
#include "visuals/VisualEffect.h"
#include "visuals/WorldLabels.h"
#include "visuals/decoration/AnimatedDecoration.h"
#include "visuals/decoration/MeshComineScript.h"
#include "visuals/decoration/SimpleDecoration.h"
#include "engine/content/Register.h"

namespace game {

void RegisterVisualTypes() {
    using engine::RegisterComponent;

    // The class and its name are given separately, so the compiler does not notice when they
    // differ. In this list each string equals its class name; renaming a class alone leaves the
    // registered name as it was.
    RegisterComponent<UnitVisual>("UnitVisual");
    RegisterComponent<DefaultUnitVisual>("DefaultUnitVisual");
    RegisterComponent<PathShower>("PathShower");
    RegisterComponent<UnitModelData>("UnitModelData");
    RegisterComponent<BasicMeleeVisual>("BasicMeleeVisual");
    RegisterComponent<CameraAutoFacing>("CameraAutoFacing");
    RegisterComponent<TowerVisual>("TowerVisual");
    RegisterComponent<ModelData>("ModelData");
    RegisterComponent<LaserTowerVisual>("LaserTowerVisual");
    RegisterComponent<DisruptorTowerVisual>("DisruptorTowerVisual");
    RegisterComponent<GatlingData>("GatlingData");
    RegisterComponent<GatlingTowerVisual>("GatlingTowerVisual");
    RegisterComponent<MortarTowerVisual>("MortarTowerVisual");
    RegisterComponent<HPBarController>("HPBarController");
    // This class and the next two share the header WorldLabels.h, so a registered name does not
    // always lead to a header of the same name.
    RegisterComponent<ChargeVisual>("ChargeVisual");
    RegisterComponent<MaintainRotation>("MaintainRotation");
    RegisterComponent<MoveObjectScript>("MoveObjectScript");
    RegisterComponent<EffectsVisualManager>("EffectsVisualManager");
    RegisterComponent<BurnEffectVisual>("BurnEffectVisual");
    RegisterComponent<DesolEffectVisual>("DesolEffectVisual");
    RegisterComponent<StunEffectVisual>("StunEffectVisual");
    RegisterComponent<FearEffectVisual>("FearEffectVisual");
    RegisterComponent<EnergyOnHitVisualEffect>("EnergyOnHitVisualEffect");
    // The base VisualEffect has no line of its own: its start, stop and element steps are pure
    // virtual, so no object of it can be made. Another effect derived from it would need its own
    // line, as this one has.
    RegisterComponent<AOEOnKillVisualEffect>("AOEOnKillVisualEffect");
    RegisterComponent<AOEBurnVisual>("AOEBurnVisual");
    RegisterComponent<GaussTowerProjectile>("GaussTowerProjectile");
    RegisterComponent<GaussTowerCharge>("GaussTowerCharge");
    RegisterComponent<PlasmaModelData>("PlasmaModelData");
    RegisterComponent<GaussTowerVisual>("GaussTowerVisual");
    RegisterComponent<RocketTowerProjectile>("RocketTowerProjectile");
    RegisterComponent<RocketTowerVisual>("RocketTowerVisual");
    RegisterComponent<ArcScript>("ArcScript");
    // The string follows the spelling of the class, as does "LightIntensivity" below. Changing the
    // letters in the string alone would register a different name.
    RegisterComponent<MeshComineScript>("MeshComineScript");
    RegisterComponent<UVscroll>("UVscroll");
    RegisterComponent<SpinOverTime>("SpinOverTime");
    RegisterComponent<LightIntensivity>("LightIntensivity");
    RegisterComponent<TransparencyChange>("TransparencyChange");
    RegisterComponent<WallLamps>("WallLamps");
    // Despite its name this does not derive from VisualEffect. It is a plain component with no
    // Show and no element, driven through SetSpeedEffect and Activate.
    RegisterComponent<SpeedBlockVisualEffect>("SpeedBlockVisualEffect");
    RegisterComponent<SteamPump>("SteamPump");
    RegisterComponent<DotsOnSphere>("DotsOnSphere");
    RegisterComponent<ChainScaleTest>("ChainScaleTest");
    RegisterComponent<PlotSwitchTexture>("PlotSwitchTexture");
}

} // namespace game
