/*
 * Feeds argument lists to app::ParseOptions and checks both sides of its result: the options when
 * parsing succeeds, and the error text when it does not. Values are given both as the next
 * argument and after an equals sign. The last tests cover help taking priority over errors, and
 * the version and help texts.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(Options, ParsesEveryFlag) {
    auto r = ParseOptions({"--headless", "--scene", "Level1", "--frames", "60", "--seconds", "2.5", "--speed", "2",
                           "--fixed-dt", "--screenshot", "out.png", "--data-dir", "/tmp/x", "--seed", "7"});
    // The assertion ends the test on a failed parse, because the lines below dereference the
    // optional; it prints the parser's error.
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
    // Missing, malformed and out-of-range values share one message per flag. NaN needs its own
    // speed case because it compares false with both bounds, so a test such as x < 0 || x > 100
    // would let it through. A flag without a value does not take the next argument, so Level1
    // after --headless counts as stray.
    const Case cases[] = {
        {{"--bad-flag"}, "unknown flag '--bad-flag'"},
        {{"--frames"}, "--frames needs a whole number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--speed", "-2"}, "--speed needs a speed from 0 to 100"},
        {{"--speed", "1e300"}, "--speed needs a speed from 0 to 100"},
        {{"--speed", "inf"}, "--speed needs a speed from 0 to 100"},
        {{"--speed=nan"}, "--speed needs a speed from 0 to 100"},
        {{"--speed", "100.5"}, "--speed needs a speed from 0 to 100"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--headless", "Level1"}, "unexpected argument 'Level1'"},
        {{"--frames="}, "--frames needs a whole number of frames"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--content"}, "--content needs a folder"},
        {{"--bad=1"}, "unknown flag '--bad'"},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--seed", "1x"}, "--seed needs a whole number"},
    };
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(Options, TakesValuesAfterAnEqualsSign) {
    // Only the first equals sign separates flag from value, so --scene=A=B yields the scene A=B.
    auto r = ParseOptions({"--frames=5", "--scene=A=B", "--speed=2.5", "--data-dir=/tmp/d", "--content=/c", "--seed=3",
                           "--screenshot=s.png", "--seconds=1"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(*r.options->frames, 5);
    EXPECT_EQ(r.options->scene, "A=B");
    EXPECT_FLOAT_EQ(r.options->speed, 2.5f);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->contentDir, "/c");
    EXPECT_EQ(*r.options->seed, 3u);
    EXPECT_EQ(r.options->screenshot, "s.png");
    EXPECT_DOUBLE_EQ(*r.options->seconds, 1.0);
    // 100 is the inclusive top of the speed range; the rejection cases refuse 100.5.
    EXPECT_FLOAT_EQ(ParseOptions({"--speed", "100"}).options->speed, 100.0f);
}

// Help is honoured even after an argument that would fail by itself, such as the frame count ten,
// so a parse error must not end the scan before a later --help or -h is seen.
TEST(Options, HelpWinsOverEverythingElse) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"--frames", "ten", "--help"}, {"stray", "-h"}, {"--version", "--help"}}) {
        auto r = ParseOptions(args);
        ASSERT_TRUE(r.options) << args[0];
        EXPECT_TRUE(r.options->help);
    }
}

TEST(Options, VersionVerboseAndTheHelpText) {
    auto r = ParseOptions({"--version", "--verbose"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->version);
    EXPECT_TRUE(r.options->verbose);
    EXPECT_FALSE(ParseOptions({}).options->verbose);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(app::VersionText().rfind("tdgame ", 0), 0u);
    const std::string help = app::HelpText();
    // These strings tie the help text to flags, paths and behaviour; rewording it there means
    // updating this list.
    for (const char* needle : {"--content DIR", "--version", "--verbose", "~/.local/share/tdgame", "$XDG_DATA_HOME",
                               "settings.sqlite3", "whatever the game speed", "Escape"})
        EXPECT_NE(help.find(needle), std::string::npos) << needle;
}
