#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(Options, ParsesEveryFlag) {
    auto r = ParseOptions({"--headless", "--scene", "Level1", "--frames", "60", "--seconds", "2.5", "--speed", "2",
                           "--fixed-dt", "--screenshot", "out.png", "--data-dir", "/tmp/x", "--seed", "7"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(*o.frames, 60);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.speed, 2.0f);
    EXPECT_TRUE(o.fixedDt);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_FALSE(o.developer);
    EXPECT_TRUE(ParseOptions({"--developer"}).options->developer);
}

TEST(Options, RejectsBadInput) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bad-flag"}, "unknown flag '--bad-flag'"},
        {{"--frames"}, "--frames needs a whole number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--speed", "-2"}, "--speed needs a speed of 0 or more"},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--seed", "1x"}, "--seed needs a whole number"},
    };
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}
