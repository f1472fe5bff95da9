// The battle skill on the tower test level, for each of its three kinds: what
// it does while it runs, that everything is undone when it ends, the button's
// look, and that only the first tap of a battle counts.
#include <gtest/gtest.h>

#include <string>

#include "battle/Buff.h"
#include "battle/tower/TowerKit.h"
#include "core/SkillStaticData.h"
#include "engine/ui/UISprite.h"
#include "level/DoubleDamage.h"

using namespace game;

namespace {

// One simulated step. The waits below end about 0.1 s, or five steps, before or after a duration
// runs out, so that rounding in the step count does not decide a check.
constexpr float kStep = 0.02f;

// Builds the skill button by hand in the tower scene, whose settings, bank, towers and units the
// skill acts on.
class SkillTest : public tower_test::TowerScene {
protected:
    // The skill button of a battle whose player chose `type` at `level`.
    DoubleDamage* Skill(SkillType type, int level = 0) {
        // The choice and its level are stored before the component is added, so they are in place
        // when the skill starts up.
        settings->SetInt(SkillStaticData::ActivSkill, static_cast<int>(type));
        settings->SetInt(SkillStaticData::LevelKey(type), level);
        engine::GameObject* go = Make("Skill");
        auto* back = Make("Back", &go->transform())->AddComponent<engine::UISprite>();
        // This width is also the distance the background slides at the end, which the double
        // damage test checks as 140.
        back->width = 140;
        auto* gray = Make("Gray", &go->transform())->AddComponent<engine::UISprite>();
        auto* icon = Make("Icon", &go->transform())->AddComponent<engine::UISprite>();
        // A filled sprite is drawn in proportion to its fill amount, which the skill runs down to
        // 0.
        icon->type = engine::UISpriteType::Filled;
        DoubleDamage* skill = go->AddComponent<DoubleDamage>();
        skill->button = icon;
        skill->buttonBack = gray;
        skill->bg = back;
        Step(1, kStep);
        return skill;
    }
    void Seconds(float s) { StepSeconds(s, kStep); }
    // Counts only buffs of this skill's type, so others on the same object do not disturb the
    // checks. Each comparison adds 0 or 1.
    static int SkillBuffs(engine::GameObject* go) {
        int n = 0;
        for (Buff* b : go->GetComponents<Buff>()) n += b->BuffType == BuffTypeOf<DoubleDamage>();
        return n;
    }
};

TEST_F(SkillTest, TheChosenSkillTakesItsLevelsValuesAndItsButtonLook) {
    struct Case {
        SkillType type;
        int level;
        float duration, factor; // from the skill assets
        const char* icon;
        const char* back;
    };
    const Case cases[] = {
        {SkillType::DubleDame, 0, 5, 1, "gs_double_damage_button", "gs_double_damage_button_gray"},
        {SkillType::DubleDame, 3, 8, 1.4f, "gs_double_damage_button", "gs_double_damage_button_gray"},
        {SkillType::Stun, 0, 2, 0.02f, "gs_stun_button", "gs_stun_button_gray"},
        {SkillType::Energy, 99, 0, 0, "gs_double_energy_button", "gs_double_energy_button_gray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToName(c.type));
        DoubleDamage* skill = Skill(c.type, c.level);
        EXPECT_EQ(skill->type, c.type);
        EXPECT_EQ(skill->state(), SkillState::Ready);
        // The row with level 99 carries zeros that are never compared. Its duration is checked
        // against the stored one instead, and against 0, so that two missing values cannot pass as
        // equal.
        if (c.level < 10) {
            EXPECT_FLOAT_EQ(skill->Duration, c.duration);
            EXPECT_FLOAT_EQ(skill->Factor, c.factor);
        } else {
            // Past the last level: the last level's values.
            EXPECT_EQ(skill->Duration, SkillStaticData::Duration(c.type));
            EXPECT_GT(skill->Duration, 0.0f);
        }
        EXPECT_EQ(skill->button->spriteName, c.icon);
        EXPECT_EQ(skill->buttonBack->spriteName, c.back);
        EXPECT_NE(skill->UnitsMap.get(), nullptr);
    }
}

TEST_F(SkillTest, DoubleDamageAddsTheBaseDamageAcrossALevelUpAndTakesItAwayAtTheEnd) {
    tower_test::Built b = Build();
    Appear(b);
    Step(1, kStep);
    // The damage is read before the skill starts, because the bonus is worked out from it: with
    // factor 1 it adds base x 1, which gives 2 x base.
    const float base = b.gun->Damage();
    ASSERT_GT(base, 0.0f);
    DoubleDamage* skill = Skill(SkillType::DubleDame); // 5 s, factor 1
    skill->Activate();
    EXPECT_FLOAT_EQ(b.gun->Damage(), 2 * base);
    EXPECT_EQ(SkillBuffs(b.tower->gameObject()), 1);

    // Enough energy to pay for both level changes in this test.
    bank->_energy = 1000;
    b.tower->LevelUp(); // level 2: base damage x1 (BaseDmgInc), set afresh
    const float levelled = b.tower->BaseDamage;
    // The level change writes the base damage afresh and so wipes the bonus, which then has to be
    // added again exactly once. The bonus keeps the size it had at the tap, hence the old base in
    // the sum.
    EXPECT_FLOAT_EQ(b.gun->Damage(), levelled + base) << "the bonus comes back on top after a level change";
    Seconds(2.0f);
    EXPECT_EQ(skill->state(), SkillState::Running);
    // 2.0 + 3.1 = 5.1 s, just past the 5 s duration.
    Seconds(3.1f);
    EXPECT_EQ(SkillBuffs(b.tower->gameObject()), 0);
    EXPECT_FLOAT_EQ(b.gun->Damage(), levelled) << "back to the value without the bonus";
    // A handler still listening would add the bonus again at this level change, long after the
    // buff itself is gone.
    b.tower->LevelUp();
    EXPECT_FLOAT_EQ(b.gun->Damage(), b.tower->BaseDamage) << "no level handler is left behind";
    EXPECT_FLOAT_EQ(skill->button->GetFillAmount(), 0.0f);
    // The skill is not spent the moment its effect ends: the button first slides away, and that
    // takes about another second.
    Seconds(1.1f);
    EXPECT_EQ(skill->state(), SkillState::Spent);
    EXPECT_FLOAT_EQ(skill->bg->transform()->localPosition().x, 140.0f) << "the background slid by its width";
}

TEST_F(SkillTest, StunAllButStopsEveryUnitBurnsItAndGivesItsSpeedBack) {
    UnitBase* a = TakeOutUnit();
    UnitBase* b = TakeOutUnit();
    auto* walkA = a->GetComponent<Movement>();
    const float speed = walkA->MoveSpeed();
    ASSERT_GT(speed, 0.0f);
    DoubleDamage* skill = Skill(SkillType::Stun); // 2 s, factor 0.02
    const float hp = a->HP();
    skill->Activate();
    EXPECT_NEAR(walkA->MoveSpeed(), speed * DoubleDamage::StunSpeedFactor, 1e-7);
    // The second unit is checked as well, to show that the stun reaches more than the first one it
    // finds.
    EXPECT_EQ(SkillBuffs(b->gameObject()), 1);
    // A speed zone entered and left during the stun undoes itself on top.
    walkA->SetMoveSpeed(walkA->MoveSpeed() * 2);
    walkA->SetMoveSpeed(walkA->MoveSpeed() / 2);
    Seconds(2.1f);
    // The tolerance is wider than during the stun, because scaling a speed down to a tiny value
    // and back up loses some float precision.
    EXPECT_NEAR(walkA->MoveSpeed(), speed, 1e-4);
    EXPECT_EQ(SkillBuffs(a->gameObject()), 0);
    // About duration x factor x maximum health, in one part per physics step.
    EXPECT_NEAR(hp - a->HP(), 2.0f * 0.02f * a->MaxHP(), 0.2f);
}

TEST_F(SkillTest, MoreEnergyMultipliesTheIncomesForItsDurationOnly) {
    // The counter has to be connected before the tap. It should see one event that sets the factor
    // and one that puts it back.
    auto* factors = Count<float>(GameEvents::SetEnergyFactor);
    DoubleDamage* skill = Skill(SkillType::Energy); // 8 s, factor 1.5
    skill->Activate();
    EXPECT_FLOAT_EQ(bank->Factor, 1.5f);
    Seconds(7.9f);
    EXPECT_FLOAT_EQ(bank->Factor, 1.5f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(bank->Factor, 1.0f);
    EXPECT_EQ(*factors, 2);
}

TEST_F(SkillTest, OnlyTheFirstTapOfABattleCounts) {
    auto* factors = Count<float>(GameEvents::SetEnergyFactor);
    DoubleDamage* energy = Skill(SkillType::Energy);
    energy->Activate();
    Seconds(4.0f);
    energy->Activate(); // a second routine would end the factor at 4 + 8 s instead ... or early
    // 4.0 + 4.1 = 8.1 s after the first tap, so the factor must be back at 1. A run started by the
    // second tap would last until 12 s.
    Seconds(4.1f);
    EXPECT_FLOAT_EQ(bank->Factor, 1.0f);
    // Now 13.1 s have passed, beyond the end of any second run, so an extra end event would show
    // up in the count.
    Seconds(5.0f);
    EXPECT_EQ(*factors, 2) << "one start and one end";

    UnitBase* first = TakeOutUnit();
    DoubleDamage* stun = Skill(SkillType::Stun);
    stun->Activate();
    Seconds(1.0f);
    // This unit comes out 1 s into the stun. The second tap would give it a buff if it started the
    // skill again.
    UnitBase* late = TakeOutUnit();
    stun->Activate();
    EXPECT_EQ(SkillBuffs(late->gameObject()), 0) << "a unit out after the tap gets nothing";
    // 2.1 s after the first tap. An extended stun would still hold the first unit until 3 s.
    Seconds(1.1f);
    EXPECT_EQ(SkillBuffs(first->gameObject()), 0) << "the first unit's stun was not extended";
    Seconds(2.0f);
    stun->Activate();
    EXPECT_EQ(SkillBuffs(late->gameObject()), 0) << "a spent skill stays spent";
}

} // namespace
