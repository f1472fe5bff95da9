// Contacts that go on while their shapes drift a little each step: held without a test
// while the drift stays well inside the overlap, they must still end on the very step the
// shapes part, however the drift comes about.
#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/physics/ShapeQueries.h"

namespace {

using namespace engine;
using physics_test::PhysicsFixture;

class DriftingContacts : public PhysicsFixture {};

// Each case starts in contact and then drifts for 80 steps. After each step the engine's answer is
// compared with a direct overlap test of the current shapes, so a contact held too long or dropped
// too early fails at that very step.
TEST_F(DriftingContacts, EndOnTheStepTheShapesPart) {
    struct Case {
        const char* name;
        // Makes the zone's and the other collider's objects, deep in one another.
        std::function<void(Collider*& zone, Collider*& other)> make;
        // One step's drift; `k` counts the steps.
        std::function<void(Collider& zone, Collider& other, int k)> drift;
    };
    // Height includes the round ends: height 3 and radius 0.2 leave a segment reaching 1.3 either
    // way from the centre.
    auto capsule = [](GameObject* go, float radius, float height, int axis) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->axis = axis;
        return c;
    };
    // Shared by the two lambdas of the last case: making it fills these in, and drifting uses them
    // later. They are declared before the table because the lambdas capture them by reference.
    Transform* far = nullptr;
    Ref<GameObject> farObject;
    const Case cases[] = {
        {"walks out and back",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 0}, 1.0f)->GetComponent<Collider>();
             o = Unit("unit", {0, 0, 0})->GetComponent<Collider>();
         },
         [](Collider&, Collider& o, int k) {
             // Forty steps of 0.05 lead 2 units out and the other forty lead back, so the contact
             // must also begin again on the right step.
             o.transform()->Translate({k < 40 ? 0.05f : -0.05f, 0, 0}, false);
         }},
        {"zone shrinks",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 0}, 1.6f)->GetComponent<Collider>();
             // The unit's near edge is at x 0.6, which the shrinking zone reaches after about 50
             // steps. No transform changes here, only the radius.
             o = Unit("unit", {0.8f, 0, 0}, 0.2f)->GetComponent<Collider>();
         },
         [](Collider& z, Collider&, int) { static_cast<SphereCollider&>(z).radius -= 0.02f; }},
        {"capsule turns about its centre",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {1.2f, 0, 0}, 0.5f)->GetComponent<Collider>();
             GameObject* rod = Make("rod");
             // The rod's position never changes while it turns. It parts at about 36 degrees,
             // where its axis is 0.7 from the zone's centre, and near the end of the run its other
             // end swings in.
             o = capsule(rod, 0.2f, 3.0f, CapsuleCollider::X); // an end at 1.3, inside the zone
             Record(rod);
         },
         [](Collider&, Collider& o, int) { o.transform()->Rotate({0, 2.0f, 0}); }},
        {"capsule grows along its axis",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 0}, 0.5f)->GetComponent<Collider>();
             GameObject* rod = Make("rod");
             rod->transform().SetPosition({0, 3.0f, 0});
             // Each step takes 0.02 off either end, so the lower tip leaves the zone at y 0.5
             // after about 20 steps.
             o = capsule(rod, 0.2f, 5.8f, CapsuleCollider::Y); // reaching down to y 0.1
             Record(rod);
         },
         [](Collider&, Collider& o, int) { static_cast<CapsuleCollider&>(o).height -= 0.04f; }},
        {"parent carries the unit off",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 0}, 1.0f)->GetComponent<Collider>();
             GameObject* carrier = Make("carrier");
             GameObject* unit = Unit("unit", {0.3f, 0, 0});
             // The default keeps the world pose. From here on only the carrier moves, and the
             // unit's local position stays the same.
             unit->transform().SetParent(&carrier->transform());
             o = unit->GetComponent<Collider>();
         },
         [](Collider&, Collider& o, int) { o.transform()->parent()->Translate({0, 0, 0.04f}, false); }},
        {"parent scales the zone down",
         [&](Collider*& z, Collider*& o) {
             GameObject* holder = Make("holder");
             GameObject* zone = Zone("zone", {0, 0, 0}, 1.0f);
             // The zone sits at the holder's origin, so scaling shrinks it without moving it. It
             // clears the unit's near edge at 0.8 on the twelfth step, as 0.98 to the 12th is
             // about 0.785.
             zone->transform().SetParent(&holder->transform());
             z = zone->GetComponent<Collider>();
             o = Unit("unit", {0.9f, 0, 0}, 0.1f)->GetComponent<Collider>();
         },
         [](Collider& z, Collider&, int) {
             Transform* holder = z.transform()->parent();
             holder->SetLocalScale(holder->localScale() * 0.98f);
         }},
        {"parent turns a lying capsule away",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 2.0f}, 0.4f)->GetComponent<Collider>();
             GameObject* pivot = Make("pivot");
             GameObject* rod = Make("rod", &pivot->transform());
             // Turning about the pivot moves the far end about twice as far as the centre: 1.5
             // degrees is some 0.055 at 2.1 but 0.026 at 1. Judging the drift by the centre would
             // underrate it.
             rod->transform().SetLocalPosition({0, 0, 1.0f});
             o = capsule(rod, 0.2f, 2.6f, CapsuleCollider::Z); // from z -0.1 to 2.1 about its centre at 1
             Record(rod);
         },
         [](Collider&, Collider& o, int) { o.transform()->parent()->Rotate({0, 1.5f, 0}); }},
        {"zone's own centre shifts",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 0}, 1.0f)->GetComponent<Collider>();
             // The drift is in the collider's own centre field, so neither transform changes.
             o = Unit("unit", {0.3f, 0, 0})->GetComponent<Collider>();
         },
         [](Collider& z, Collider&, int) { static_cast<SphereCollider&>(z).center.x -= 0.05f; }},
        {"put under a far parent",
         [&](Collider*& z, Collider*& o) {
             z = Zone("zone", {0, 0, 0}, 1.0f)->GetComponent<Collider>();
             o = Unit("unit", {0.3f, 0, 0})->GetComponent<Collider>();
             farObject = Make("far");
             far = &farObject->transform();
             far->SetPosition({50, 0, 0});
         },
         [&](Collider&, Collider& o, int k) {
             // After three steps at rest the unit keeps its local x 0.3 under a parent at 50,
             // jumping to 50.3 at once. The contact has to end on that step.
             if (k == 3) o.transform()->SetParent(far, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* zone = nullptr;
        Collider* other = nullptr;
        c.make(zone, other);
        PhysicsStep();
        // Needed for `before` to start as true; a case that began apart would miscount its
        // changes.
        ASSERT_TRUE(physics().InContact(*zone, *other));
        int changes = 0;
        bool before = true;
        for (int k = 0; k < 80; ++k) {
            c.drift(*zone, *other, k);
            PhysicsStep();
            const bool overlap = ShapesOverlap(zone->WorldShape(), other->WorldShape());
            ASSERT_EQ(physics().InContact(*zone, *other), overlap) << "step " << k;
            // Adds one whenever the overlap differs from the previous step.
            changes += overlap != before;
            before = overlap;
        }
        EXPECT_GE(changes, 1); // the drift did part them
        // The root is destroyed rather than the collider's object, so a holder, carrier or pivot
        // goes too. The two colliders are in separate trees, so `other` is still valid for the
        // next line.
        DestroyImmediate(zone->gameObject()->transform().root()->gameObject());
        DestroyImmediate(other->gameObject()->transform().root()->gameObject());
        if (GameObject* left = farObject.get()) DestroyImmediate(left); // unless it held the unit
        far = nullptr;
        TakeEvents();
    }
}

TEST(SureDepth, BelowTheOverlapAndZeroForBoxesAndNearTouching) {
    // Radius 0.5 at the origin; the expected depths are the sum of the radii less the distance
    // between the shapes' centres or axes.
    const ColliderShape unit = ColliderShape::Sphere({0, 0, 0}, 0.5f);
    struct Case {
        const char* name;
        ColliderShape other;
        // A range, because the depth may fall slightly short of the real overlap but must not
        // exceed it: too large a value could hold a contact past the parting.
        float low, high; // where the depth must lie
    };
    // The first spheres give 0.5 + 1 - 1 = 0.5 and the capsule 0.5 + 1 - 1.2 = 0.3. The box
    // overlaps fully and still yields 0, so zero does not mean that the shapes are apart.
    const Case cases[] = {
        {"spheres half a unit deep", ColliderShape::Sphere({1.0f, 0, 0}, 1.0f), 0.49f, 0.5f},
        {"upright capsule", ColliderShape::Capsule({1.2f, 0, 0}, Vector3::up(), 2.0f, 1.0f), 0.29f, 0.3f},
        {"just touching", ColliderShape::Sphere({1.5f, 0, 0}, 1.0f), 0.0f, 0.0f},
        {"a hair deep, within rounding", ColliderShape::Sphere({1.49999f, 0, 0}, 1.0f), 0.0f, 0.0f},
        {"apart", ColliderShape::Sphere({3.0f, 0, 0}, 1.0f), 0.0f, 0.0f},
        {"a box", ColliderShape::Box({0, 0, 0}, Quaternion::identity(), {1, 1, 1}), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float depth = SureDepth(unit, c.other);
        EXPECT_GE(depth, c.low);
        EXPECT_LE(depth, c.high);
        // Swapping the arguments must give exactly the same value, not just a close one.
        EXPECT_EQ(SureDepth(c.other, unit), depth);
    }
}

} // namespace
