// Collider components: world shapes under the hierarchy, editor fields, bounds.
#include "PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::PhysicsFixture;

class ColliderTest : public PhysicsFixture {};

TEST_F(ColliderTest, ScaledAndTurnedCapsuleFollowsItsHierarchy) {
    // Parent turned a quarter about y (local z becomes world x) and scaled by 2;
    // the capsule lies along its local z with a further scale of (1, 0.5, 3).
    GameObject* parent = Make("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = Make("capsule", &parent->transform());
    // Scaled by 2 and turned onto world x, this offset puts the centre at x 10 + 2 = 12.
    child->transform().SetLocalPosition({0, 0, 1});
    child->transform().SetLocalScale({1, 0.5f, 3});
    auto* cap = child->AddComponent<CapsuleCollider>();
    cap->radius = 1;
    cap->height = 4;
    cap->axis = CapsuleCollider::Z;

    // Radius 1 x max(2, 1) = 2; half height 4 x 6 / 2 = 12: caps at x = 12 ± 10.
    ColliderShape s = cap->WorldShape();
    EXPECT_EQ(s.center, Vector3(12, 0, 0));
    EXPECT_NEAR(s.radius, 2.0f, 1e-5f);
    EXPECT_EQ(s.SegmentStart(), Vector3(2, 0, 0));
    EXPECT_EQ(s.SegmentEnd(), Vector3(22, 0, 0));
    // The segment from x 2 to 22, widened by the radius 2 on all sides.
    EXPECT_EQ(cap->bounds().min(), Vector3(0, -2, -2));
    EXPECT_EQ(cap->bounds().max(), Vector3(24, 2, 2));
    // Beside the segment the nearest point is straight across at the radius; past its end it is
    // the tip of the cap, 22 + 2 = 24.
    EXPECT_EQ(cap->ClosestPoint({12, 10, 0}), Vector3(12, 2, 0));
    EXPECT_EQ(cap->ClosestPoint({30, 0, 0}), Vector3(24, 0, 0));

    // And as the physics step sees it.
    GameObject* zone = Zone("zone", {24.4f, 0, 0}, 0.5f);
    // The side zone is 2.6 from the axis, more than the radii 2 + 0.5, so it misses by 0.1. The
    // first zone is 2.4 beyond the segment's end and touches.
    GameObject* side = Zone("side", {12, 2.6f, 0}, 0.5f);
    PhysicsStep();
    EXPECT_TRUE(physics().InContact(*cap, *zone->GetComponent<Collider>()));
    EXPECT_FALSE(physics().InContact(*cap, *side->GetComponent<Collider>()));
    side->transform().SetPosition({12, 2.4f, 0});
    // Contacts are brought up to date by the physics step, so the move to 2.4 shows only after it.
    PhysicsStep();
    EXPECT_TRUE(physics().InContact(*cap, *side->GetComponent<Collider>()));
}

TEST_F(ColliderTest, ShortCapsuleIsASphereAndSphereTakesTheLargestScale) {
    GameObject* go = Make("go");
    // Unequal and partly negative: sizes must use the magnitude of a scale, while positions keep
    // its sign.
    go->transform().SetLocalScale({1, -3, 2});
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->radius = 1;
    cap->height = 1; // along y: 3 long, but the radius grows to 2 across
    ColliderShape c = cap->WorldShape();
    EXPECT_NEAR(c.radius, 2.0f, 1e-5f);
    // Half of the height 1 x 3 is 1.5, less than the radius 2, so the segment is cut to zero
    // instead of going negative.
    EXPECT_NEAR(c.halfSegment, 0.0f, 1e-5f);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    sphere->center = {0, 1, 0};
    // The largest magnitude is 3, giving 0.5 x 3 = 1.5.
    EXPECT_NEAR(sphere->WorldShape().radius, 1.5f, 1e-5f);
    // The centre is mirrored by the negative scale: 1 x -3 = -3.
    EXPECT_EQ(sphere->WorldShape().center, Vector3(0, -3, 0));
}

TEST_F(ColliderTest, TurnedScaledBox) {
    GameObject* go = Make("box");
    go->transform().SetPosition({0, 1, 0});
    go->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    go->transform().SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {1, 2, 4};
    box->center = {0, 0, 1};
    // World: size 2 along z (local x), 2 along y, 4 along x (local z); centre moved +1 along x.
    Bounds b = box->bounds();
    EXPECT_EQ(b.center, Vector3(1, 1, 0));
    EXPECT_EQ(b.extents, Vector3(2, 1, 1));
    // A point inside the box is its own closest point.
    EXPECT_EQ(box->ClosestPoint({1, 1, 0.5f}), Vector3(1, 1, 0.5f));
    // Along world z the half size is 1 x 2 / 2 = 1, so 9 is clamped to 1.
    EXPECT_EQ(box->ClosestPoint({1, 1, 9}), Vector3(1, 1, 1));
}

TEST_F(ColliderTest, InstantiateCopiesEditorFields) {
    GameObject* original = Make("unit");
    original->layer = 9;
    auto* s = original->AddComponent<SphereCollider>();
    s->center = {1, 2, 3};
    s->radius = 4;
    s->isTrigger = true;
    auto* c = original->AddComponent<CapsuleCollider>();
    c->radius = 2;
    c->height = 7;
    c->axis = CapsuleCollider::X;
    auto* b = original->AddComponent<BoxCollider>();
    b->size = {5, 6, 7};
    b->center = {0, -1, 0};

    // Three collider types sit on one object, so the copy must keep their fields apart.
    GameObject* copy = Instantiate(*original);
    auto* s2 = copy->GetComponent<SphereCollider>();
    auto* c2 = copy->GetComponent<CapsuleCollider>();
    auto* b2 = copy->GetComponent<BoxCollider>();
    ASSERT_TRUE(s2 && c2 && b2);
    EXPECT_EQ(s2->center, Vector3(1, 2, 3));
    EXPECT_EQ(s2->radius, 4);
    EXPECT_TRUE(s2->isTrigger);
    EXPECT_EQ(c2->radius, 2);
    EXPECT_EQ(c2->height, 7);
    EXPECT_EQ(c2->axis, CapsuleCollider::X);
    // The trigger flag belongs to the single collider: the sphere's true must not spread to the
    // capsule.
    EXPECT_FALSE(c2->isTrigger);
    EXPECT_EQ(b2->size, Vector3(5, 6, 7));
    EXPECT_EQ(b2->center, Vector3(0, -1, 0));
    // Set on the object and read through the collider, so it shows that the object's layer was
    // cloned as well.
    EXPECT_EQ(s2->layer(), 9);
    EXPECT_EQ(s2->attachedObject(), copy);
}

} // namespace
