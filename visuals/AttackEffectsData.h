#pragma once
// One beam jump of a chain attack as the effects manager draws it: the lines
// from the unit hit to each further unit, held until `time`.
#include <functional>
#include <string>
#include <vector>

#include "battle/ITarget.h"
#include "core/GameEnums.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/LineRenderer.h"

namespace game {

struct AttackEffectsData {
    std::string towerName; // a label only; nothing reads it
    ElementType element = ElementType::None;
    std::function<void()> OnComplete;
    engine::Ref<ITarget> originalTarget;
    std::vector<engine::Ref<ITarget>> targets;
    float time = 0; // game time at which the beams end
    std::vector<engine::Ref<engine::LineRenderer>> laserLineList;
    bool isLightning = false;
    std::vector<engine::Ref<engine::GameObject>> LaserEnd;
};

} // namespace game
