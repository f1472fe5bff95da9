// Trigger contacts of the physics step: enter and exit messages and the lifecycle rules.
#include <cmath>
#include <functional>
#include <stdexcept>

#include "PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::PhysicsFixture;
using Events = std::vector<std::string>;

class TriggerContacts : public PhysicsFixture {};

TEST_F(TriggerContacts, EnterAndExitAcrossMoves) {
    // With radii 1 and 0.5 the two touch at a distance of 1.5, which the positions below sit on or
    // either side of.
    Zone("zone", {0, 0, 0}, 1.0f);
    GameObject* unit = Unit("unit", {5, 0, 0});
    PhysicsStep();
    EXPECT_TRUE(TakeEvents().empty());

    unit->transform().SetPosition({1.5f, 0, 0}); // touching counts
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));

    unit->transform().SetPosition({0, 0, 0});
    // Staying inside is silent over several steps. Enter comes once per contact, not once per
    // step.
    PhysicsStep(3);
    EXPECT_TRUE(TakeEvents().empty());

    unit->transform().SetPosition({1.6f, 0, 0});
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"zone exit unit", "unit exit zone"}));
    // Once the exits are sent, the contact is no longer held.
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(TriggerContacts, PausedGameRunsNoStep) {
    Zone("zone", {0, 0, 0});
    Unit("unit", {0.5f, 0, 0});
    // Frames still run, but scaled time stands still, so no fixed step comes due and the overlap
    // goes unnoticed.
    engine.time().timeScale = 0.0f;
    PhysicsStep(5);
    EXPECT_TRUE(TakeEvents().empty());
    engine.time().timeScale = 1.0f;
    PhysicsStep();
    // Five paused frames are not made up for: one step runs and reports the pair once, with one
    // message for each side.
    EXPECT_EQ(TakeEvents().size(), 2u);
}

TEST_F(TriggerContacts, PairsNeedATriggerAndTwoObjects) {
    Unit("solidA", {0, 0, 0});
    Unit("solidB", {0.2f, 0, 0});
    GameObject* both = Zone("zoneA", {10, 0, 0});
    // It meets zoneB by itself, besides the trigger on the same object, so two collider pairs join
    // the same two objects and each side hears of the other twice.
    both->AddComponent<SphereCollider>(); // a solid on the trigger's own object
    Zone("zoneB", {10.5f, 0, 0});
    PhysicsStep();
    // Solid-solid pairs report nothing, a trigger-trigger pair reports once per side, and
    // the two colliders of zoneA's object do not meet each other.
    EXPECT_EQ(TakeEvents(), (Events{"zoneA enter zoneB", "zoneB enter zoneA", "zoneA enter zoneB",
                                    "zoneB enter zoneA"}));
}

TEST_F(TriggerContacts, OrderIsCreationOrderOfTheColliders) {
    // Made out of spatial and hierarchy order; the messages follow the colliders' creation.
    GameObject* u2 = Unit("u2", {0.4f, 0, 0});
    // Colliders are made in the order u2, z1, u1, z0, z2. Pairs are told by their earlier
    // collider, then by their later one, and within a pair the earlier collider's object hears
    // first. So z1 with u1 comes before z1 with z2, although u1 was made after z1. The solids u2
    // and u1 overlap too, but say nothing.
    GameObject* z1 = Zone("z1", {0, 0, 0});
    GameObject* u1 = Unit("u1", {-0.4f, 0, 0}, 0.5f);
    u1->transform().SetParent(&u2->transform());
    Zone("z0", {30, 0, 0});
    GameObject* z2 = Zone("z2", {0, 0.3f, 0}, 0.2f); // inside z1 as well
    (void)z1;
    (void)z2;
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"u2 enter z1", "z1 enter u2", "u2 enter z2", "z2 enter u2", "z1 enter u1",
                                    "u1 enter z1", "z1 enter z2", "z2 enter z1", "u1 enter z2", "z2 enter u1"}));
    // Leaving in one step: exits in the same order, before the enters of that step.
    u2->transform().SetPosition({30, 0, 0}); // takes its child u1 along, into z0
    PhysicsStep();
    // Of the five contacts four end. z1 and z2 did not move, so their contact goes on in silence.
    EXPECT_EQ(TakeEvents(), (Events{"u2 exit z1", "z1 exit u2", "u2 exit z2", "z2 exit u2", "z1 exit u1",
                                    "u1 exit z1", "u1 exit z2", "z2 exit u1", "u2 enter z0", "z0 enter u2",
                                    "u1 enter z0", "z0 enter u1"}));
}

// One way for a unit to leave the world without moving out of the zone, and the way back if there
// is one.
struct Removal {
    const char* name;
    std::function<void(GameObject& unit)> remove;
    std::function<void(GameObject& unit)> restore; // empty when the unit cannot come back
};

TEST_F(TriggerContacts, GoingAwayDropsContactsWithoutExitAndComingBackEntersAfresh) {
    const Removal removals[] = {
        {"collider disabled", [](GameObject& u) { u.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject& u) { u.GetComponent<Collider>()->SetEnabled(true); }},
        {"object deactivated", [](GameObject& u) { u.SetActive(false); }, [](GameObject& u) { u.SetActive(true); }},
        {"parent deactivated", [](GameObject& u) { u.transform().parent()->gameObject()->SetActive(false); },
         [](GameObject& u) { u.transform().parent()->gameObject()->SetActive(true); }},
        {"object destroyed", [](GameObject& u) { Destroy(&u); }, nullptr},
        {"collider destroyed", [](GameObject& u) { Destroy(u.GetComponent<Collider>()); }, nullptr},
        {"object destroyed at once", [](GameObject& u) { DestroyImmediate(&u); }, nullptr},
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.name);
        GameObject* zone = Zone("zone", {0, 0, 0});
        GameObject* holder = Make("holder");
        GameObject* unit = Unit("unit", {0.5f, 0, 0});
        // Gives the parent case something to switch off, and lets the holder take the unit along
        // when it is destroyed below.
        unit->transform().SetParent(&holder->transform());
        // After some removals the plain pointer can no longer be used, so the way back goes
        // through this reference.
        Ref<GameObject> unitRef(unit);
        PhysicsStep();
        EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));

        r.remove(*unit);
        // The second step would show an exit that was merely late.
        PhysicsStep(2);
        EXPECT_TRUE(TakeEvents().empty());
        // The contact is forgotten, not just left unreported, so the return counts as a new one.
        EXPECT_EQ(physics().contactCount(), 0u);
        if (r.restore) {
            r.restore(*unitRef);
            PhysicsStep();
            EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
        }
        Destroy(zone);
        Destroy(holder);
        PhysicsStep();
        // Destroying the zone under a live contact sends no exit either.
        EXPECT_TRUE(TakeEvents().empty());
        // The next case starts with no colliders left over, which its exact event lists rely on.
        EXPECT_TRUE(physics().colliders().empty());
    }
}

TEST_F(TriggerContacts, OffAndOnBetweenTwoStepsEntersAgain) {
    Zone("zone", {0, 0, 0});
    GameObject* unit = Unit("unit", {0.5f, 0, 0});
    PhysicsStep();
    TakeEvents();
    // At both steps the unit is active and inside the zone, so comparing the steps alone would
    // show no change. Switching off has to end the contact right away for the next step to enter
    // again.
    unit->SetActive(false);
    unit->SetActive(true);
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
}

TEST_F(TriggerContacts, ColliderEnabledInsideZoneEntersOnTheNextStep) {
    Zone("zone", {0, 0, 0});
    GameObject* unit = Make("unit");
    Record(unit);
    auto* s = unit->AddComponent<SphereCollider>();
    s->SetEnabled(false);
    PhysicsStep();
    EXPECT_TRUE(TakeEvents().empty());
    // Enabling sends nothing by itself. The overlap is found by the next step.
    s->SetEnabled(true);
    EXPECT_TRUE(TakeEvents().empty());
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
}

TEST_F(TriggerContacts, LayerCollisionMatrix) {
    Zone("ring", {0, 0, 0}, 1.0f, 2);
    GameObject* unit = Unit("unit", {0.5f, 0, 0}, 0.5f, false, 9);
    // The setting has no direction: it is made for (2, 9) here, read as (9, 2) below, and later
    // lifted with the numbers swapped.
    Physics::IgnoreLayerCollision(2, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 2));
    PhysicsStep();
    EXPECT_TRUE(TakeEvents().empty());
    // The layer is looked at again in each step, so a change counts from the next one without
    // touching the collider.
    unit->layer = 10;
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"ring enter unit", "unit enter ring"}));
    unit->layer = 9; // now ignored again: the contact ends like a move out
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"ring exit unit", "unit exit ring"}));
    Physics::IgnoreLayerCollision(9, 2, false);
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"ring enter unit", "unit enter ring"}));
    // A layer number out of range ends in one logged error, and the game goes on.
    Physics::IgnoreLayerCollision(40, 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "IgnoreLayerCollision"), 1);
}

// Two colliders that stood still since the last step keep its answer; the least change to
// either (one float step, a flag, a layer, the matrix) must be tested afresh.
TEST_F(TriggerContacts, ALeastChangeToAStillPairIsSeen) {
    // The first action must end the contact, the second must restore exactly the state before it.
    struct Case {
        const char* name;
        std::function<void(GameObject& zone, GameObject& unit)> part, back;
    };
    const float out = std::nextafter(1.5f, 2.0f); // one float step past touching
    auto sphere = [](GameObject& go) { return go.GetComponent<SphereCollider>(); };
    const Case cases[] = {
        {"unit moved one step out", [&](GameObject&, GameObject& u) { u.transform().SetPosition({out, 0, 0}); },
         [](GameObject&, GameObject& u) { u.transform().SetPosition({1.5f, 0, 0}); }},
        {"zone one step smaller", [&](GameObject& z, GameObject&) { sphere(z)->radius = std::nextafter(1.0f, 0.0f); },
         [&](GameObject& z, GameObject&) { sphere(z)->radius = 1.0f; }},
        {"zone no longer a trigger", [&](GameObject& z, GameObject&) { sphere(z)->isTrigger = false; },
         [&](GameObject& z, GameObject&) { sphere(z)->isTrigger = true; }},
        {"unit on an ignored layer", [](GameObject&, GameObject& u) { u.layer = 9; },
         [](GameObject&, GameObject& u) { u.layer = 0; }},
        {"layers ignored", [](GameObject&, GameObject&) { Physics::IgnoreLayerCollision(2, 0); },
         [](GameObject&, GameObject&) { Physics::IgnoreLayerCollision(2, 0, false); }},
    };
    // Set once for the case that moves the unit to layer 9. The others keep it on layer 0 and are
    // not affected.
    Physics::IgnoreLayerCollision(2, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = Zone("zone", {0, 0, 0}, 1.0f);
        GameObject* unit = Unit("unit", {1.5f, 0, 0}); // touching
        // In the second step neither collider has moved since the first, so an answer is there to
        // be kept before the change is made.
        PhysicsStep(2);
        EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
        c.part(*zone, *unit);
        // The first step must see the change, and the second must not report it again.
        PhysicsStep(2);
        EXPECT_EQ(TakeEvents(), (Events{"zone exit unit", "unit exit zone"}));
        c.back(*zone, *unit);
        PhysicsStep(2);
        EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
        // Gone at once rather than at the end of a frame, so this pair can't meet the next case's
        // objects, which are made before another step runs.
        DestroyImmediate(zone);
        DestroyImmediate(unit);
    }
}

// Runs `action` (on itself and the other object) when something enters.
class OnEnterDo : public Component {
public:
    // May be left empty, in which case an enter does nothing.
    std::function<void(GameObject& self, GameObject& other)> action;
    void OnTriggerEnter(Collider& other) override {
        if (action) action(*gameObject(), *other.gameObject());
    }
};

TEST_F(TriggerContacts, HandlerMayDestroyOrDeactivateObjectsMidStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, GameObject&)> action;
        Events expected;
    };
    // The killer's recorder comes before its action; after the action nothing more is
    // said about the victim, by anyone (a and b also overlap watch).
    const Events victimsGone{"killer enter a", "killer enter b", "killer enter watch"};
    // With the first three actions, killer hears of a and a is then gone, so neither a's own
    // message nor its contact with watch is told. The same follows for b, and last for watch. When
    // killer removes itself after its first message, its other contacts fall away and only those
    // of a and b with watch remain.
    const Case cases[] = {
        {"destroy other", [](GameObject&, GameObject& o) { Destroy(&o); }, victimsGone},
        {"destroy other at once", [](GameObject&, GameObject& o) { DestroyImmediate(&o); }, victimsGone},
        {"deactivate other", [](GameObject&, GameObject& o) { o.SetActive(false); }, victimsGone},
        {"destroy itself at once", [](GameObject& self, GameObject&) { DestroyImmediate(&self); },
         {"killer enter a", "a enter watch", "watch enter a", "b enter watch", "watch enter b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* killer = Zone("killer", {0, 0, 0});
        // Zone has already added the recorder, so an enter is written down before the action can
        // remove anyone.
        killer->AddComponent<OnEnterDo>()->action = c.action;
        // A braced list is evaluated from left to right, so the colliders are made in the order
        // killer, a, b, watch, which the expected lists depend on. References are kept because
        // some of these objects go during the step.
        std::vector<Ref<GameObject>> all{killer, Unit("a", {0.2f, 0, 0}), Unit("b", {-0.2f, 0, 0}),
                                         Zone("watch", {0, 0, 0.5f})};
        PhysicsStep();
        EXPECT_EQ(TakeEvents(), c.expected);
        // Nothing may follow late: no exit for a removed object and no second enter for those that
        // stay.
        PhysicsStep();
        EXPECT_TRUE(TakeEvents().empty());
        // An object that is already gone reads as null through its reference and is passed over.
        for (auto& r : all)
            if (r) Destroy(r.get());
        // Runs a frame to its end, so that the destruction takes effect before the next case makes
        // its objects.
        PhysicsStep();
    }
}

TEST_F(TriggerContacts, ReceiversMarkedForDestructionHearNothingDisabledOnesDo) {
    GameObject* zone = Zone("zone", {0, 0, 0});
    // If both recorders were heard, "zone enter unit" would be listed twice.
    auto* second = Record(zone); // zone has two recorders now
    GameObject* unit = Unit("unit", {0.5f, 0, 0});
    // Disabling a receiver does not silence it: "unit enter zone" is still expected.
    unit->GetComponent<physics_test::TriggerRecorder>()->SetEnabled(false);
    // Only marked so far, and still attached while the step runs, but it must hear nothing from
    // now on.
    Destroy(second);
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
}

// Fails on every enter, standing in for a faulty handler.
class Thrower : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerContacts, ExceptionInHandlerIsLoggedAndTheStepGoesOn) {
    GameObject* zone = Make("zone");
    auto* s = zone->AddComponent<SphereCollider>();
    s->isTrigger = true;
    // Added before the recorder, so the exception comes first and must stop neither the next
    // component on this object nor the message to the unit. Zone would put the recorder in front,
    // which is why the object is built by hand.
    zone->AddComponent<Thrower>();
    Record(zone);
    Unit("unit", {0.5f, 0, 0});
    PhysicsStep();
    EXPECT_EQ(TakeEvents(), (Events{"zone enter unit", "unit enter zone"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "OnTriggerEnter"), 1);
}

} // namespace
