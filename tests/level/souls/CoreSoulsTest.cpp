// The core's souls on the core test level: rings of soul objects, the hand-over
// to units reaching the core, carried souls dropped, rising, picked up again,
// returned or lost.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/ITarget.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/render/TextMesh.h"
#include "level/CorePresenter.h"
#include "level/CoreView.h"
#include "level/SoulAI.h"
#include "level/Watcher.h"
#include "level/zones/LevelUnitsFixture.h"

using namespace game;

namespace {

// Runs the core in its own level. Tests move the core onto a unit and not the unit to the core,
// which starts the hand-over without waiting for any walking.
class CoreSoulsTest : public testing_support::LevelUnitsFixture {
protected:
    void SetUp() override {
        LoadLevel("TestLevelCore");
        core = engine::GameObject::Find("Core");
        ASSERT_NE(core, nullptr);
        presenter = core->GetComponent<CorePresenter>();
        view = core->GetComponent<CoreView>();
        number = engine::GameObject::Find("Core/Number")->GetComponent<engine::TextMesh>();
        Messenger<>::AddListener(GameEvents::SoulDie, {engine::DelegateKey{this, "die"}, [this] { ++soulDies; }});
    }
    void TearDown() override {
        // Listeners are matched by their key, so an empty handler with the same key is enough to
        // remove the one added in SetUp. Without this the bus would keep a callback into a
        // destroyed fixture.
        Messenger<>::RemoveListener(GameEvents::SoulDie, {engine::DelegateKey{this, "die"}, [] {}});
    }
    void SetMaxSoul(int n) {
        Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, n);
        Step(1);
    }
    // Brings the core's zone over the unit; the soul objects move with the core.
    void CoreOver(UnitBase* u) { MoveTo(core, u->transform()->position()); }
    // Searches all living souls, since a carried one is no longer in the view's list. Gives null
    // when the unit carries none.
    SoulAI* SoulOf(UnitBase* u) const {
        for (SoulAI* s : engine::FindObjectsOfType<SoulAI>())
            if (s->Carrier() == u) return s;
        return nullptr;
    }
    // Counts the souls circling the core; those carried or dropped are not among them.
    int SoulObjects() const { return static_cast<int>(view->souls.size()); }
    // A carried soul dropped at `at`: the carrier is killed there.
    SoulAI* CarryAndKill(UnitBase* u) {
        // The order matters: the unit takes the soul first, then the core moves out of reach, and
        // only then does the carrier die. The soul is thus dropped outside the core's zone.
        CoreOver(u);
        SoulAI* s = SoulOf(u);
        EXPECT_NE(s, nullptr);
        MoveTo(core, {0, 0, 20});
        Kill(u);
        return s;
    }

    engine::GameObject* core = nullptr;
    CorePresenter* presenter = nullptr;
    CoreView* view = nullptr;
    engine::TextMesh* number = nullptr;
    int soulDies = 0;
};

TEST_F(CoreSoulsTest, TenSoulsCircleOnTwoRingsWithTheirSpacingAndOffset) {
    SetMaxSoul(10);
    EXPECT_EQ(presenter->Soul(), 10);
    EXPECT_EQ(presenter->MaxSoul, 10);
    EXPECT_EQ(number->text, "10");
    ASSERT_EQ(SoulObjects(), 10);
    EXPECT_EQ(view->souls[0]->gameObject()->name, "0_soul");
    EXPECT_EQ(view->souls[9]->gameObject()->name, "9_soul");
    const engine::Vector3 c = core->transform().position();
    // Angle 0 lies on the positive x axis and growing angles turn towards negative z: 90 degrees
    // at radius 2 gives x = 0 and z = -2 from the core.
    auto expected = [&](float deg, float r, float h) {
        const float a = deg * engine::Mathf::Deg2Rad;
        return c + engine::Vector3{r * std::cos(a), h, -r * std::sin(a)};
    };
    // The inner ring holds eight souls, 360 / 8 = 45 degrees apart, at radius 2 and height 1.
    for (int j = 0; j < 8; ++j) {
        const engine::Vector3 p = view->souls[static_cast<size_t>(j)]->transform()->position();
        EXPECT_LT((p - expected(45.0f * j, 2, 1)).magnitude(), 1e-3f) << "soul " << j;
    }
    // The remaining two share the outer ring, 360 / 2 = 180 degrees apart and turned by 10, hence
    // 10 and 190 degrees at radius 3 and height 2.
    EXPECT_LT((view->souls[8]->transform()->position() - expected(10, 3, 2)).magnitude(), 1e-3f);
    EXPECT_LT((view->souls[9]->transform()->position() - expected(190, 3, 2)).magnitude(), 1e-3f);
}

TEST_F(CoreSoulsTest, AUnitReachingTheCoreTakesASoulAndTurnsToTheExit) {
    SetMaxSoul(3);
    UnitBase* u = TakeOut({-6, 0, 0});
    CoreOver(u);
    EXPECT_EQ(presenter->Soul(), 2);
    EXPECT_EQ(number->text, "2");
    EXPECT_EQ(SoulObjects(), 2);
    EXPECT_TRUE(u->HaveSoul());
    EXPECT_TRUE(u->IsExitMove());
    SoulAI* s = SoulOf(u);
    ASSERT_NE(s, nullptr);
    // Gives the soul a frame to take its place above the carrier before the position is compared.
    Step(1);
    const engine::Vector3 above = u->myTarget()->AttackPoint()->position() + engine::Vector3{0, 1, 0};
    EXPECT_LT((s->transform()->position() - above).magnitude(), 1e-3f);
    // With its collider off, a carried soul cannot be picked up by another unit on the way.
    EXPECT_FALSE(s->BoxCollider->enabled());
    EXPECT_TRUE(s->animator->GetTrigger(SoulAI::MOVE));

    // Leaving and coming back with a soul takes nothing more.
    MoveTo(core, {0, 0, 20});
    CoreOver(u);
    EXPECT_EQ(presenter->Soul(), 2);
}

TEST_F(CoreSoulsTest, WithNoSoulLeftAnArrivingUnitTurnsBackEmptyHanded) {
    SetMaxSoul(0);
    UnitBase* u = TakeOut({-6, 0, 0});
    CoreOver(u);
    // The unit turns back even with nothing to take; otherwise it would stay at the core.
    EXPECT_TRUE(u->IsExitMove());
    EXPECT_FALSE(u->HaveSoul());
    EXPECT_EQ(presenter->Soul(), 0);
    EXPECT_EQ(number->text, "0");
    EXPECT_EQ(SoulOf(u), nullptr);
}

TEST_F(CoreSoulsTest, ADroppedSoulRisesThenReturnsToTheCore) {
    SetMaxSoul(3);
    UnitBase* u = TakeOut({-6, 0, 0});
    SoulAI* s = CarryAndKill(u);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Carrier(), nullptr);
    EXPECT_TRUE(s->Portal->activeSelf());
    EXPECT_TRUE(s->BoxCollider->enabled());
    EXPECT_TRUE(s->animator->GetTrigger(SoulAI::STAY));
    // The soul object is destroyed on its return, so its end is checked through this reference.
    // The raw pointer may be used only until then.
    engine::Ref<SoulAI> soul(s);
    EndDeath(u);

    // After 2.2 s the rise is over: the collider is off again and the explosion shows, but the
    // soul does not count yet. The return completes within the next 0.4 s and brings the count
    // from 2 to 3.
    StepSeconds(2.2f);
    EXPECT_EQ(soulDies, 0);
    EXPECT_FALSE(s->BoxCollider->enabled());
    EXPECT_TRUE(s->Explosion->activeSelf());
    EXPECT_EQ(presenter->Soul(), 2);
    StepSeconds(0.4f);
    EXPECT_EQ(soulDies, 1);
    EXPECT_FALSE(soul);
    EXPECT_EQ(presenter->Soul(), 3);
    EXPECT_EQ(number->text, "3");
    EXPECT_EQ(SoulObjects(), 3);
}

TEST_F(CoreSoulsTest, AnotherUnitReachingTheRisingSoulTakesItAndNoneReturns) {
    SetMaxSoul(3);
    UnitBase* carrier = TakeOut({-6, 0, 0});
    UnitBase* next = TakeOut({2, 0, 0});
    SoulAI* s = CarryAndKill(carrier);
    ASSERT_NE(s, nullptr);
    EndDeath(carrier);
    // Well inside the rise, which still runs at this point, so the soul can be taken.
    StepSeconds(0.5f);
    MoveTo(s->gameObject(), next->transform()->position());
    EXPECT_EQ(s->Carrier(), next);
    EXPECT_TRUE(next->HaveSoul());
    EXPECT_TRUE(next->IsExitMove());
    EXPECT_FALSE(s->BoxCollider->enabled());
    // Longer than the 2.6 s a full return takes, so a return that the pick-up failed to cancel
    // would have raised the count by now.
    StepSeconds(3);
    EXPECT_EQ(soulDies, 0);
    EXPECT_EQ(presenter->Soul(), 2);
}

TEST_F(CoreSoulsTest, ATowerInTheRisingSoulsZoneNeverTakesIt) {
    SetMaxSoul(3);
    UnitBase* carrier = TakeOut({-6, 0, 0});
    UnitBase* tower = TakeOut({2, 0, 0});
    // Turns an ordinary unit into a tower by its type alone, so the type is what keeps the soul
    // from being taken.
    tower->Init(BaseStats{}, ObjectType::TOWER, "Tower");
    SoulAI* s = CarryAndKill(carrier);
    ASSERT_NE(s, nullptr);
    MoveTo(s->gameObject(), tower->transform()->position());
    EXPECT_EQ(s->Carrier(), nullptr);
    StepSeconds(2.6f);
    EXPECT_EQ(soulDies, 1);
}

TEST_F(CoreSoulsTest, ASoulCarriedOutThroughTheExitIsLost) {
    SetMaxSoul(3);
    UnitBase* u = TakeOut({-6, 0, 0});
    CoreOver(u);
    engine::Ref<SoulAI> soul(SoulOf(u));
    ASSERT_TRUE(soul);
    // Leaving through the exit is not a kill: the soul goes with its carrier and is not dropped,
    // so no return follows and the count stays at 2.
    u->DieOnReachedTheExit();
    Step(1);
    EXPECT_FALSE(soul);
    StepSeconds(3);
    EXPECT_EQ(soulDies, 0);
    EXPECT_EQ(presenter->Soul(), 2);
}

TEST_F(CoreSoulsTest, AUnitWithoutAnAttackPointCannotCarryTheSoulItIsHanded) {
    SetMaxSoul(3);
    UnitBase* u = TakeOut({-6, 0, 0}, false);
    // The soul leaves the core but finds nowhere to hang, so it behaves like a dropped one: the
    // count goes from 3 to 2 and is back at 3 after the 2.6 s return.
    CoreOver(u);
    EXPECT_FALSE(u->HaveSoul());
    EXPECT_EQ(presenter->Soul(), 2);
    EXPECT_FALSE(u->IsExitMove());
    StepSeconds(2.6f);
    EXPECT_EQ(soulDies, 1);
    EXPECT_EQ(presenter->Soul(), 3);
}

TEST_F(CoreSoulsTest, AnExtraSoulRaisesTheCountTheMaximumAndTheRings) {
    SetMaxSoul(3);
    // No frame runs between this broadcast and the checks, so the count, the text and the new
    // object must all be updated within the call.
    Messenger<>::Broadcast(GameEvents::ADD_EXTRA_SOUL);
    EXPECT_EQ(presenter->Soul(), 4);
    EXPECT_EQ(presenter->MaxSoul, 4);
    EXPECT_EQ(number->text, "4");
    EXPECT_EQ(SoulObjects(), 4);
    EXPECT_EQ(view->souls[3]->gameObject()->name, "3_soul");

    // A smaller count takes the surplus objects away.
    engine::Ref<SoulAI> last(view->souls[3].get());
    SetMaxSoul(2);
    EXPECT_EQ(SoulObjects(), 2);
    EXPECT_FALSE(last);
    EXPECT_EQ(number->text, "2");
}

TEST_F(CoreSoulsTest, NoSoulIsHandedToACarrierOrLostWithoutAnObjectToHand) {
    SetMaxSoul(3);
    // A carrier sent back to the core (its exit turn undone) is not handed a second soul.
    UnitBase* carrier = TakeOut({-6, 0, 0});
    CoreOver(carrier);
    SoulAI* first = SoulOf(carrier);
    ASSERT_NE(first, nullptr);
    MoveTo(core, {0, 0, 20});
    // Without its exit turn the unit looks like a new arrival, so only the soul it already has can
    // stop a second hand-over.
    carrier->SetIsExitMove(false);
    CoreOver(carrier);
    EXPECT_EQ(presenter->Soul(), 2);
    EXPECT_EQ(SoulObjects(), 2);
    EXPECT_EQ(SoulOf(carrier), first);

    // No soul object left and none to make: the count stays and the unit goes on empty-handed.
    MoveTo(core, {0, 0, 20});
    // Both have to go. With the list alone emptied the view can still make a new object from its
    // template, as the test with more than forty souls shows.
    view->souls.clear();
    view->soul = nullptr;
    UnitBase* next = TakeOut({2, 0, 0});
    CoreOver(next);
    EXPECT_EQ(presenter->Soul(), 2);
    EXPECT_EQ(number->text, "2");
    EXPECT_FALSE(next->HaveSoul());
}

TEST_F(CoreSoulsTest, ADestroyedPresenterHearsNothingFromTheCoreZone) {
    SetMaxSoul(3);
    engine::Destroy(presenter);
    // Destruction takes effect with the next frame, so the zone is tried only after it.
    Step(1);
    ASSERT_EQ(core->GetComponent<CorePresenter>(), nullptr);
    UnitBase* u = TakeOut({-6, 0, 0});
    CoreOver(u); // the zone reports the unit to nobody
    EXPECT_FALSE(u->HaveSoul());
    EXPECT_FALSE(u->IsExitMove());
    EXPECT_EQ(SoulOf(u), nullptr);
    EXPECT_EQ(SoulObjects(), 3);
}

TEST_F(CoreSoulsTest, BeyondFortySoulsTheNumberShowsEverySoulAndEachCanBeTaken) {
    SetMaxSoul(45);
    // The view shows at most 40 objects while the number gives the true count. Taking one of 45
    // leaves 44, still more than 40, so the gap in the rings is filled again.
    EXPECT_EQ(SoulObjects(), 40);
    EXPECT_EQ(number->text, "45");
    UnitBase* u = TakeOut({-6, 0, 0});
    CoreOver(u);
    EXPECT_TRUE(u->HaveSoul());
    EXPECT_EQ(number->text, "44");
    EXPECT_EQ(SoulObjects(), 40);

    // Every shown object handed out at once still leaves one for the next carrier.
    view->souls.clear();
    UnitBase* w = TakeOut({-3, 0, 0});
    CoreOver(w);
    EXPECT_TRUE(w->HaveSoul());
    EXPECT_EQ(presenter->Soul(), 43);
}

} // namespace
