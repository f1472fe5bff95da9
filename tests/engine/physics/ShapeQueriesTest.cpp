// Exact overlap and cast tests between world shapes.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/ShapeQueries.h"

namespace {

using namespace engine;
using Shape = ColliderShape;

// Distance from the centre to an upright edge of a box with half size 1, and so how far that box
// reaches along x once turned by 45 degrees.
const float kRoot2 = std::sqrt(2.0f);

Shape SphereAt(float x, float y, float z, float r) { return Shape::Sphere({x, y, z}, r); }
// Capsule with its segment along `axis`, caps included in neither length nor radius.
Shape CapsuleAt(const Vector3& c, const Vector3& axis, float halfSegment, float r) {
    // The axis may have any length but zero. The slanted cases pass (1, 0.2, 0), which would
    // otherwise stretch the segment.
    return Shape::Capsule(c, axis.normalized(), halfSegment, r);
}
// Takes half sizes, and angles in degrees. Left out, the angles give a box along the world axes.
Shape BoxAt(const Vector3& c, const Vector3& half, const Vector3& euler = {}) {
    return Shape::Box(c, Quaternion::Euler(euler), half);
}

struct OverlapCase {
    const char* name;
    Shape a, b;
    bool overlap;
};

// Most cases come in twos, one at or just inside the touching distance and one about 0.01 beyond
// it, so a small error in a formula changes an answer. Touching itself counts as overlap.
TEST(ShapeOverlap, PairsAtTheirEdges) {
    const Vector3 up = Vector3::up(), fwd = Vector3::forward(), right = Vector3::right();
    const Vector3 unit(1, 1, 1);
    // The diagonal cases need a true distance, not a test per axis. A sphere at 1.28 on each axis
    // is 0.28 * sqrt(3) = 0.485 from the box corner, within its radius of 0.5, and at 1.29 it is
    // 0.502 away. The slanted capsule comes closest at the edge x = -1, y = 1: its axis is at
    // height 1.6 - 0.2 = 1.4 there, which leaves 0.4 / sqrt(1.04) = 0.39. Raised to 1.75 it leaves
    // 0.54 and misses.
    const OverlapCase cases[] = {
        {"sphere-sphere touching", SphereAt(0, 0, 0, 1), SphereAt(2, 0, 0, 1), true},
        {"sphere-sphere apart", SphereAt(0, 0, 0, 1), SphereAt(2.01f, 0, 0, 1), false},
        {"sphere inside sphere", SphereAt(0, 0, 0, 3), SphereAt(0.5f, 0, 0, 0.1f), true},
        {"sphere at capsule side", CapsuleAt({}, up, 1, 0.5f), SphereAt(1, 0.7f, 0, 0.5f), true},
        {"sphere beyond capsule side", CapsuleAt({}, up, 1, 0.5f), SphereAt(1.01f, 0.7f, 0, 0.5f), false},
        {"sphere at capsule cap", CapsuleAt({}, up, 1, 0.5f), SphereAt(0, 2, 0, 0.5f), true},
        {"sphere beyond capsule cap", CapsuleAt({}, up, 1, 0.5f), SphereAt(0, 2.01f, 0, 0.5f), false},
        {"parallel capsules touching", CapsuleAt({}, up, 2, 1), CapsuleAt({2, 1, 0}, up, 2, 1), true},
        {"parallel capsules apart", CapsuleAt({}, up, 2, 1), CapsuleAt({2.01f, 1, 0}, up, 2, 1), false},
        {"crossed capsules touching", CapsuleAt({}, right, 3, 0.5f), CapsuleAt({0, 1, 0}, fwd, 3, 0.5f), true},
        {"crossed capsules apart", CapsuleAt({}, right, 3, 0.5f), CapsuleAt({0, 1.01f, 0}, fwd, 3, 0.5f), false},
        {"capsules end to end", CapsuleAt({}, right, 1, 0.5f), CapsuleAt({3, 0, 0}, right, 1, 0.5f), true},
        {"capsules end to end apart", CapsuleAt({}, right, 1, 0.5f), CapsuleAt({3.01f, 0, 0}, right, 1, 0.5f), false},
        {"sphere at box face", BoxAt({}, unit), SphereAt(1.5f, 0.9f, -0.9f, 0.5f), true},
        {"sphere beyond box face", BoxAt({}, unit), SphereAt(1.51f, 0.9f, -0.9f, 0.5f), false},
        {"sphere near box corner", BoxAt({}, unit), SphereAt(1.28f, 1.28f, 1.28f, 0.5f), true},
        {"sphere off box corner", BoxAt({}, unit), SphereAt(1.29f, 1.29f, 1.29f, 0.5f), false},
        {"sphere at turned box corner", BoxAt({}, unit, {0, 45, 0}), SphereAt(kRoot2 + 0.49f, 0, 0, 0.5f), true},
        {"sphere off turned box corner", BoxAt({}, unit, {0, 45, 0}), SphereAt(kRoot2 + 0.51f, 0, 0, 0.5f), false},
        {"capsule along box edge", BoxAt({}, unit), CapsuleAt({1.35f, 1.35f, 0}, fwd, 3, 0.5f), true},
        {"capsule off box edge", BoxAt({}, unit), CapsuleAt({1.36f, 1.36f, 0}, fwd, 3, 0.5f), false},
        {"thin capsule through box", BoxAt({}, unit), CapsuleAt({0, 0.5f, 0}, right, 5, 0.01f), true},
        {"slanted capsule over box", BoxAt({}, unit), CapsuleAt({0, 1.6f, 0}, {1, 0.2f, 0}, 3, 0.5f), true},
        {"slanted capsule clear of box", BoxAt({}, unit), CapsuleAt({0, 1.75f, 0}, {1, 0.2f, 0}, 3, 0.5f), false},
        {"boxes face to face", BoxAt({}, unit), BoxAt({2, 0.5f, 0}, unit), true},
        {"boxes apart", BoxAt({}, unit), BoxAt({2.01f, 0.5f, 0}, unit), false},
        {"turned box corner into box", BoxAt({}, unit), BoxAt({1 + kRoot2 - 0.01f, 0, 0}, unit, {0, 45, 0}), true},
        {"turned box corner short of box", BoxAt({}, unit), BoxAt({1 + kRoot2 + 0.01f, 0, 0}, unit, {0, 45, 0}), false},
        // Only the cross product of the two edges separates these.
        {"crossed box edges touching", BoxAt({}, unit, {45, 0, 0}), BoxAt({0, 2 * kRoot2 - 0.01f, 0}, unit, {0, 0, 45}), true},
        {"crossed box edges apart", BoxAt({}, unit, {45, 0, 0}), BoxAt({0, 2 * kRoot2 + 0.01f, 0}, unit, {0, 0, 45}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        // The answer must not depend on which shape is passed first, so each case is asked both
        // ways round.
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(ShapeOverlap, SegmentBoxDistanceIsExactBetweenTheEnds) {
    // The nearest point is inside the segment, not at an end.
    Shape box = BoxAt({}, {1, 1, 1});
    // The segment passes 2 above the top face, and 2 squared is 4. Measured from an end it would
    // be 16 + 4 = 20.
    EXPECT_NEAR(SqrDistanceSegmentBox({-5, 3, 0}, {5, 3, 0}, box), 4.0f, 1e-4f);
    // The segment lies on x + y = 3 and the corner on x + y = 2, so they are 1 / sqrt(2) apart,
    // which squares to 0.5.
    EXPECT_NEAR(SqrDistanceSegmentBox({-4, 7, 0}, {4, -1, 0}, box), 0.5f, 1e-4f); // passes the corner (1, 1)
    // A segment through the box must give exactly 0, with no rounding left over.
    EXPECT_EQ(SqrDistanceSegmentBox({-4, 0, 0}, {4, 0, 0}, box), 0.0f);
}

TEST(ShapeClosestPoint, InsideGivesThePointOutsideTheSurface) {
    Shape box = BoxAt({10, 0, 0}, {1, 2, 3}, {0, 90, 0}); // half size 3 now along world x
    // A point inside comes back unchanged and is not pushed out to the surface.
    EXPECT_EQ(box.ClosestPoint({10.5f, 0.5f, 0.5f}), Vector3(10.5f, 0.5f, 0.5f));
    EXPECT_EQ(box.ClosestPoint({20, 0, 0}), Vector3(13, 0, 0));
    // Each of the box's own axes is clamped by itself: y stops at the half size 2, and world z at
    // 1, the half size turned onto it.
    EXPECT_EQ(box.ClosestPoint({10, 5, 5}), Vector3(10, 2, 1));
    Shape capsule = CapsuleAt({}, Vector3::up(), 1, 0.5f);
    // The top of the cap is half segment plus radius, 1 + 0.5.
    EXPECT_EQ(capsule.ClosestPoint({0, 5, 0}), Vector3(0, 1.5f, 0));
    // Height 0.5 lies within the segment, so the nearest point is straight out from the axis by
    // one radius.
    EXPECT_EQ(capsule.ClosestPoint({3, 0.5f, 0}), Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(SphereAt(0, 0, 0, 2).ClosestPoint({0, 0, -4}), Vector3(0, 0, -2));
}

TEST(ShapeBounds, EncloseTurnedShapes) {
    Bounds b = BoxAt({1, 0, 0}, {1, 1, 1}, {0, 45, 0}).bounds();
    // Both horizontal half sizes add to the reach along x: cos 45 + sin 45 = sqrt(2). The same
    // holds for z, while the height is not touched by a turn about y.
    EXPECT_NEAR(b.extents.x, kRoot2, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, kRoot2, 1e-5f);
    Bounds c = CapsuleAt({0, 0, 0}, Vector3::right(), 2, 0.5f).bounds();
    // Along its axis the capsule reaches 2 + 0.5, across it just the radius.
    EXPECT_EQ(c.min(), Vector3(-2.5f, -0.5f, -0.5f));
    EXPECT_EQ(c.max(), Vector3(2.5f, 0.5f, 0.5f));
}

// A radius of 0 makes the cast a ray. The distance is read only when a hit is expected.
struct CastCase {
    const char* name;
    Shape shape;
    Vector3 origin, direction;
    float radius;
    bool hit;
    float distance;
};

TEST(ShapeCast, RaysAndSpheresAgainstEachShape) {
    const Vector3 right = Vector3::right(), down = Vector3::down();
    const float edge = std::sqrt(0.25f - 0.04f); // a sphere of 0.5 passing 0.2 above a box edge
    // A cast meets a shape when its centre is as far away as the two radii together. For the
    // grazing spheres that is 1.5: passing 1.4 above, contact comes sqrt(2.25 - 1.96) = 0.539
    // before the middle, at 4.461. A cast that begins inside or already overlapping reports no
    // hit. The last case begins 0.3 above the top face with a radius of 0.5 and moves away.
    const CastCase cases[] = {
        {"ray to sphere", SphereAt(0, 0, 0, 1), {-5, 0, 0}, right, 0, true, 4},
        {"ray past sphere", SphereAt(0, 0, 0, 1), {-5, 1.01f, 0}, right, 0, false, 0},
        {"sphere grazing sphere", SphereAt(0, 0, 0, 1), {-5, 1.4f, 0}, right, 0.5f, true, 5 - std::sqrt(2.25f - 1.96f)},
        {"ray from inside sphere", SphereAt(0, 0, 0, 1), {0.5f, 0, 0}, right, 0, false, 0},
        {"ray behind", SphereAt(0, 0, 0, 1), {5, 0, 0}, right, 0, false, 0},
        {"ray to capsule side", CapsuleAt({}, Vector3::up(), 1, 0.5f), {-5, 0.9f, 0}, right, 0, true, 4.5f},
        {"ray to capsule cap", CapsuleAt({}, Vector3::up(), 1, 0.5f), {0, 5, 0}, down, 0, true, 3.5f},
        {"sphere to capsule cap", CapsuleAt({}, Vector3::up(), 1, 0.5f), {0, 5, 0}, down, 0.5f, true, 3},
        {"ray to box face", BoxAt({}, {1, 1, 1}), {-5, 0.9f, 0.9f}, right, 0, true, 4},
        {"ray to turned box corner", BoxAt({}, {1, 1, 1}, {0, 45, 0}), {-5, 0, 0}, right, 0, true, 5 - kRoot2},
        {"ray past box", BoxAt({}, {1, 1, 1}), {-5, 1.2f, 0}, right, 0, false, 0},
        {"sphere over box edge", BoxAt({}, {1, 1, 1}), {-5, 1.2f, 0}, right, 0.5f, true, 4 - edge},
        {"sphere to box face", BoxAt({}, {1, 1, 1}), {0, 5, 0}, down, 0.5f, true, 3.5f},
        {"sphere starting on box", BoxAt({}, {1, 1, 1}), {0, 1.3f, 0}, Vector3::up(), 0.5f, false, 0},
    };
    for (const auto& c : cases) {
        // No case expects a negative distance, so a hit that fails to write its result is noticed.
        float d = -1;
        EXPECT_EQ(CastShape(c.shape, c.origin, c.direction, c.radius, Mathf::Infinity, d), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
            // The limit has to hold to within 0.01: a cast that stops just before the contact must
            // miss.
            EXPECT_FALSE(CastShape(c.shape, c.origin, c.direction, c.radius, c.distance - 0.01f, d))
                << c.name << " (too short)";
        }
    }
}

} // namespace

namespace {

// The step answers pairs of upright (or nearly upright) rounds, units and range columns, and
// an upright one against a level one (a view zone), without the general segment test when they
// are clearly apart or clearly overlapping: it must agree with that test everywhere, the
// touching distance, leaning shapes and far-off coordinates included.
TEST(ShapeOverlap, UprightRoundsAgreeWithTheSegmentTest) {
    // A fixed start makes each run draw the same cases, so a failing one can be repeated from its
    // number.
    uint32_t seed = 99;
    // The unsigned product wraps around, which is well defined. The upper 24 bits fit a float
    // exactly, so dividing by 2^24 gives a value from 0 up to but never reaching 1.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // The general tests of two rounds, in the order they are asked.
    auto exact = [](const Shape& a, const Shape& b) {
        // A sphere is a point and a capsule a segment, each thickened by its radius, so two of
        // them overlap when those cores are no further apart than the radii together. Squares are
        // compared to avoid a root, and <= lets touching count.
        const float r = a.radius + b.radius;
        const bool sa = a.kind == Shape::Kind::Sphere, sb = b.kind == Shape::Kind::Sphere;
        if (sa && sb) return (a.center - b.center).sqrMagnitude() <= r * r;
        if (sa || sb) {
            // Sorts out which one is the sphere, so one formula serves both orders.
            const Shape& sphere = sa ? a : b;
            const Shape& capsule = sa ? b : a;
            return (ClosestPointOnSegment(capsule.SegmentStart(), capsule.SegmentEnd(), sphere.center) - sphere.center)
                       .sqrMagnitude() <= r * r;
        }
        return SqrDistanceSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd()) <= r * r;
    };
    const Vector3 up = Vector3::up(), down = -Vector3::up();
    int overlapping = 0, apart = 0;
    // Far from the origin floats are coarser, about 0.00024 apart near 3000, so rounding decides
    // more of the touching cases there.
    for (float far : {0.0f, 120.0f, 3000.0f}) {
        for (int i = 0; i < 20000; ++i) {
            const Vector3 c(far + next() * 4, next() * 6 - 3, -far + next() * 4);
            // Upright either way up, leaning a hair (a turn's rounding), or leaning plainly.
            const float lean = i % 5 == 0 ? 0.0f : (i % 5 == 1 ? 1e-4f : (i % 5 == 2 ? 0.02f : (i % 5 == 3 ? 0.4f : 0.0f)));
            // Half the axes point down. The lean adds at most half its value to x and z, so 0.4
            // tilts by up to 0.2 each way.
            const Vector3 axis = (next() < 0.5f ? up : down) + Vector3(lean * (next() - 0.5f), 0, lean * (next() - 0.5f));
            Shape a = next() < 0.2f ? Shape::Sphere(c, 0.2f + next())
                                    : Shape::Capsule(c, axis.normalized(), next() * 2, 0.2f + next());
            // Standing, or lying level along some heading (a view zone), leaning a hair at times.
            const float heading = next() * 6.2831853f;
            const Vector3 level(std::cos(heading), i % 7 == 0 ? 1e-4f : 0.0f, std::sin(heading));
            // Stands in the middle of the square that a is drawn from. One in three lies level,
            // the others stand upright.
            Shape b = Shape::Capsule({far + 2, 0, -far + 2}, i % 3 == 0 ? level.normalized() : up, next() * 3,
                                     0.2f + next() * 4);
            // Random places rarely land on the exact limit, where a shortcut and the general test
            // are most likely to disagree, so every second case is put there on purpose.
            if (i % 2) { // b right at the touching distance: beside a, or on its top cap
                const float r = a.radius + b.radius, angle = next() * 6.2831853f;
                // Lying level, b adds no height of its own, only its radius, when it is set on top
                // of a.
                const float ha = a.halfSegment, hb = i % 3 == 0 ? 0.0f : b.halfSegment;
                const Vector3 side(r * std::cos(angle), 0, r * std::sin(angle));
                // A level b beside a: its nearest point is its end, put at the touching distance.
                const Vector3 end = i % 3 == 0 ? b.axes[0] * b.halfSegment : Vector3();
                // The sign makes b stretch away from a: when its end points the same way as the
                // side offset, b's centre moves further out, otherwise the opposite end is used.
                // Either way its near end sits at a.center + side, one r from a's centre. On top,
                // the heights of both segments and r are stacked instead.
                b.center = next() < 0.5f ? a.center + side + (Vector3::Dot(end, side) > 0 ? end : -end)
                                         : Vector3(a.center.x, a.center.y + ha + hb + r, a.center.z);
            }
            // Must come after b was moved, since the expected answer is for its final place.
            const bool want = exact(a, b);
            ASSERT_EQ(ShapesOverlap(a, b), want) << "case " << i << " at " << far;
            // The general test is asked again in the swapped order, because right at the limit its
            // rounding may depend on which shape comes first.
            ASSERT_EQ(ShapesOverlap(b, a), exact(b, a)) << "case " << i << " at " << far;
            (want ? overlapping : apart)++;
        }
    }
    // Keeps the comparison meaningful: of 60000 cases, more than 10000 must fall on each side, so
    // a change to the ranges can't quietly leave only easy ones.
    EXPECT_GT(overlapping, 10000);
    EXPECT_GT(apart, 10000);
}

} // namespace
