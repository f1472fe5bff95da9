#pragma once
// A gatling model: besides the turning part and the muzzle, the flash points,
// the animator avatar and trigger of the model, and the point the barrel aims from.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimatorController.h"
#include "visuals/ModelData.h"

namespace game {

class GatlingData : public ModelData {
public:
    std::vector<engine::Ref<engine::GameObject>> originExplosion;
    engine::Ref<engine::Transform> originBulletCaseLeft;
    engine::Ref<engine::Transform> originBulletCaseRight;
    std::shared_ptr<engine::Avatar> MyAvatar;
    std::string AttackTrigger = "AttackState";
    engine::Ref<engine::Transform> LookPoint;

    template <class V> void Fields(V& v) {
        ModelData::Fields(v);
        v("originExplosion", originExplosion);
        v("originBulletCaseLeft", originBulletCaseLeft);
        v("originBulletCaseRight", originBulletCaseRight);
        v("MyAvatar", MyAvatar);
        v("AttackTrigger", AttackTrigger);
        v("LookPoint", LookPoint);
    }
};

} // namespace game
