#pragma once
// The battle skill behind the skill button, one per battle scene, for all three
// kinds: double damage adds each tower's base damage times the factor, stun
// all but stops every enemy unit and burns it, more energy multiplies what
// kills, modules and sales pay. A tap starts it for the skill's duration while
// the button's fill drains; then the button's background slides away. Only the
// first tap of a battle counts.
#include "core/GameEnums.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISprite.h"

namespace game {

class TowerBase;
class UnitBase;

enum class SkillState { Waiting, Ready, Running, Spent };

class DoubleDamage : public engine::Component {
public:
    // A stunned unit keeps this share of its speed.
    static constexpr float StunSpeedFactor = 0.0001f;

    engine::Ref<engine::UISprite> button;
    engine::Ref<engine::UISprite> buttonBack;
    engine::Ref<engine::UIWidget> bg;
    SkillType type = SkillType::DubleDame;
    float Duration = 0;
    float Factor = 0;
    engine::Ref<engine::GameObject> UnitsMap;

    static const char* ButtonSprite(SkillType type);
    static const char* ButtonBackSprite(SkillType type);

    // The button's tap.
    void Activate();
    SkillState state() const { return state_; }

    void Start() override;

    template <class V> void Fields(V& v) {
        v("button", button);
        v("buttonBack", buttonBack);
        v("bg", bg);
    }

private:
    engine::Routine EnergyRoutine(float duration);
    void GiveDoubleDamage(TowerBase& tower);
    void Stun(UnitBase& unit);

    SkillState state_ = SkillState::Waiting;
    engine::Sequence sequence_;
};

} // namespace game
