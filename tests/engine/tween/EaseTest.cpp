/*
 * Checks the easing curves as plain functions from progress to value, with no tween or engine
 * running. One test compares chosen points with known values; the other walks the whole enum
 * table, so a newly listed curve is held to the common rules without being added here. Those rules
 * are exact end points and, for the InOut family, a shared middle.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

TEST(Ease, SamplePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad at 0.75 is 1 - 2
    // * 0.25 * 0.25 = 0.875. The Back curves leave the range 0 to 1 on purpose.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        // Out of range progress is clamped.
        {Ease::OutQuad, -1.0f, 0.0f},
        {Ease::InOutBack, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndInOutCurvesMeetAtTheMiddle) {
    for (size_t i = 0; i < std::size(EnumNames<Ease>::values); ++i) {
        // The cast needs enum values that count up from zero in the same order as the table.
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EnumNames<Ease>::values[i].name);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        std::string name = EnumNames<Ease>::values[i].name;
        // True when the name begins with InOut, so naming a curve that way opts it into these
        // checks.
        if (name.rfind("InOut", 0) == 0) {
            EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f);
            if (e != Ease::InOutElastic) {
                // The two halves mirror each other about the middle, so values at equal distances
                // from it add up to 1.
                EXPECT_NEAR(EaseValue(e, 0.2f) + EaseValue(e, 0.8f), 1.0f, 1e-4f);
            }
        }
    }
}

} // namespace
