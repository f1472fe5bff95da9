// Overlap and cast queries: what they see, in which order.
#include "PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::PhysicsFixture;

class PhysicsQueries : public PhysicsFixture {
protected:
    // Keeps order and repeats as they are, so a comparison checks both.
    static std::vector<std::string> NamesOf(const std::vector<Ref<Collider>>& found) {
        std::vector<std::string> out;
        for (const auto& c : found) out.push_back(c->gameObject()->name);
        return out;
    }
};

using Names = std::vector<std::string>;
constexpr int kUnitsLayer = 9;
constexpr int kUnitsMask = 1 << kUnitsLayer;

TEST_F(PhysicsQueries, OverlapSphereInCreationOrderWithEachColliderOnce) {
    Unit("far", {5, 0, 0}, 0.5f, false, kUnitsLayer);
    // Its surface starts at x = 1.2 - 0.5 = 0.7, inside the query radius of 1, while "far" starts
    // at 4.5 and stays out.
    GameObject* twin = Unit("twin", {1.2f, 0, 0}, 0.5f, false, kUnitsLayer);
    Unit("near", {0.1f, 0, 0}, 0.5f, false, kUnitsLayer);
    // This collider is made after the one of "near", so "twin" comes up a second time behind it:
    // the order is that of the colliders, and an object with two of them is not merged into one
    // entry.
    twin->AddComponent<CapsuleCollider>(); // a second shape on the same unit
    Zone("ring", {0, 0, 0}, 3.0f, 2);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (Names{"twin", "near", "twin", "ring"}));
    // Same answer however the objects move about in between.
    twin->transform().SetPosition({-1.2f, 0, 0});
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (Names{"twin", "near", "twin", "ring"}));
    // A radius of 0 asks about a single point. The ring reaches only to x = 3, so just "far" holds
    // it.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({5, 0, 0}, 0.0f)), (Names{"far"}));
}

TEST_F(PhysicsQueries, LayerMaskAndTriggers) {
    // All four objects overlap the query sphere at the origin, so the mask and the trigger
    // argument alone decide who is found.
    Unit("unit", {0, 0, 0}, 0.5f, false, kUnitsLayer);
    Unit("ground", {0, 0, 0}, 0.5f, false, 30);
    Unit("unitZone", {0, 0, 0}, 0.5f, true, kUnitsLayer);
    Zone("ring", {0, 0, 0}, 1.0f, 2);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 1, kUnitsMask, QueryTriggerInteraction::Ignore)), (Names{"unit"}));
    // Without the last argument triggers are found too, as the added "unitZone" shows.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 1, kUnitsMask)), (Names{"unit", "unitZone"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 1, kUnitsMask | (1 << 30), QueryTriggerInteraction::Collide)),
              (Names{"unit", "ground", "unitZone"}));
    // The default mask of an overlap includes layer 2, unlike the default of a raycast, which
    // leaves it out.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 1)), (Names{"unit", "ground", "unitZone", "ring"}));
    EXPECT_TRUE(Physics::OverlapSphere({}, 1, 0).empty());
}

TEST_F(PhysicsQueries, OnlyLiveCollidersAreFound) {
    // The four objects share one place and size, so only their state can tell them apart.
    GameObject* off = Unit("off", {0, 0, 0});
    GameObject* inactive = Unit("inactive", {0, 0, 0});
    GameObject* doomed = Unit("doomed", {0, 0, 0});
    Unit("live", {0, 0, 0});
    off->GetComponent<Collider>()->SetEnabled(false);
    inactive->SetActive(false);
    Destroy(doomed); // still there until the frame ends, but no longer found
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 1)), (Names{"live"}));
}

TEST_F(PhysicsQueries, RaycastTakesTheNearestAndLeavesOutTheIgnoreLayer) {
    // Spans x = -4 to -2, in front of the box, so it would be the nearest hit if the default mask
    // did not leave out its layer.
    Zone("ring", {-3, 0, 0}, 1.0f, 2);
    GameObject* box = Make("box");
    box->layer = kUnitsLayer;
    box->transform().SetPosition({2, 0, 0});
    // The size is the full edge length, so the box spans x = 1 to 3.
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    Unit("behind", {6, 0, 0}, 1.0f, false, kUnitsLayer);

    RaycastHit hit;
    // The direction has length 2, but the distance is still in world units: from x = -10 to the
    // face at x = 1 is 11, not 5.5.
    ASSERT_TRUE(Physics::Raycast({-10, 0.5f, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "box");
    EXPECT_NEAR(hit.distance, 11.0f, 1e-4f);
    EXPECT_EQ(hit.point, Vector3(1, 0.5f, 0));
    EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));
    EXPECT_EQ(hit.transform(), &box->transform());

    // Naming all layers brings the ring back, and it is nearer than the box.
    ASSERT_TRUE(Physics::Raycast(Ray({-10, 0, 0}, {1, 0, 0}), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name, "ring");
    // The nearest collider the default mask sees is the box at 11, so a limit of 10.9 ends just
    // short of it.
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 10.9f));
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {-1, 0, 0}));
    // From inside the box: the box is not hit, the unit behind it is.
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "behind");
    // The distance counts from the ray's origin: the unit's surface at 6 - 1 = 5, less 2.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
}

TEST_F(PhysicsQueries, EqualDistancesGoToTheEarlierCollider) {
    // Both spheres are only grazed, each at distance 5, so nothing but creation order can break
    // the tie.
    Unit("first", {0, 0, 1}, 1.0f);
    Unit("second", {0, 0, -1}, 1.0f); // both touched at x = 0 by a ray along x
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "first");
}

TEST_F(PhysicsQueries, SphereCastHitsWhatTheRayMisses) {
    GameObject* box = Make("box");
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    RaycastHit hit;
    // The box's top is at y = 1, so a ray at 1.2 passes 0.2 above it.
    EXPECT_FALSE(Physics::Raycast({-5, 1.2f, 0}, {1, 0, 0}, hit));
    ASSERT_TRUE(Physics::SphereCast({-5, 1.2f, 0}, 0.5f, {1, 0, 0}, hit));
    // The sphere meets the box's top edge (x = -1, y = 1).
    const float dx = std::sqrt(0.25f - 0.04f);
    // At contact the sphere's centre is 0.2 above the edge and sqrt(0.25 - 0.04) = 0.458 before
    // it, so it has travelled 4 - 0.458 = 3.542.
    EXPECT_NEAR(hit.distance, 4 - dx, 1e-4f);
    EXPECT_EQ(hit.point, Vector3(-1, 1, 0));
    // The normal runs from the contact point to the sphere's centre. That offset is one radius
    // long, so dividing by 0.5 gives unit length.
    EXPECT_EQ(hit.normal, Vector3(-dx, 0.2f, 0) / 0.5f);
    EXPECT_EQ(hit.collider->gameObject(), box);
    // A limit of 3 is below the 3.542 needed to reach the edge.
    EXPECT_FALSE(Physics::SphereCast({-5, 1.2f, 0}, 0.5f, {1, 0, 0}, hit, 3.0f));
    // The default mask of a sphere cast leaves out layer 2 as well. The last call names that layer
    // and finds the box again.
    box->layer = 2;
    EXPECT_FALSE(Physics::SphereCast({-5, 1.2f, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_TRUE(Physics::SphereCast(Ray({-5, 1.2f, 0}, {1, 0, 0}), 0.5f, hit, 10, 1 << 2));
}

} // namespace
