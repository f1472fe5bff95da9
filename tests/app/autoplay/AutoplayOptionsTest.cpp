// The autoplay's command line: what each flag sets, and a clear refusal of
// anything it cannot play.
#include <gtest/gtest.h>

#include "tools/tdautoplay/AutoplayOptions.h"

using autoplay::ParseAutoplayOptions;

namespace {

TEST(AutoplayOptions, FlagsSetWhatTheySay) {
    // Mission, mode and the flush report differ from the defaults checked below, so an ignored
    // flag would show.
    auto p = ParseAutoplayOptions({"--mission", "4", "--mode", "hard", "--repeat", "3", "--memory-every", "2", "--limit",
                                   "90.5", "--fast", "--report-flushes", "--data-dir", "/tmp/x", "--seed", "7"});
    // Stops the test on a refusal, because the lines below dereference options.
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->mission, 4);
    EXPECT_EQ(p.options->mode, game::MissionType::HARD);
    EXPECT_EQ(p.options->repeat, 3);
    EXPECT_EQ(p.options->memoryEvery, 2);
    EXPECT_FLOAT_EQ(p.options->limitSeconds, 90.5f);
    EXPECT_TRUE(p.options->fast);
    EXPECT_TRUE(p.options->reportFlushes);
    EXPECT_EQ(p.options->dataDir, "/tmp/x");
    EXPECT_EQ(p.options->seed, 7u);
    // The flag was not passed, so it must stay off.
    EXPECT_FALSE(p.options->campaign);

    // Hard is covered above. Each name goes to its mode and back through ModeName, which keeps the
    // parser and the printed names in step.
    const std::pair<const char*, game::MissionType> modes[] = {{"normal", game::MissionType::NORMAL},
                                                               {"challenge", game::MissionType::CHALIENGE},
                                                               {"endless", game::MissionType::INFINITY_MODE}};
    for (const auto& [name, mode] : modes) {
        auto m = ParseAutoplayOptions({"--mode", name});
        ASSERT_TRUE(m.options) << name;
        EXPECT_EQ(m.options->mode, mode);
        EXPECT_STREQ(autoplay::ModeName(mode), name);
    }
    // An empty command line is valid and means mission 1 in normal mode.
    auto defaults = ParseAutoplayOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->mission, 1);
    EXPECT_EQ(defaults.options->mode, game::MissionType::NORMAL);
    EXPECT_FALSE(defaults.options->reportFlushes);
}

TEST(AutoplayOptions, BadArgumentsAreRefusedByName) {
    // The whole message is compared, so new wording in the parser needs the same change here. The
    // rows cover values just outside a range (mission 0 when they start at 1), text that is no
    // number, infinity, a flag without its value, an unknown flag, and two flags that are accepted
    // apart but not together.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--mission", "0"}, "--mission takes a mission number from 1, not '0'"},
        {{"--mission", "two"}, "--mission takes a mission number from 1, not 'two'"},
        {{"--mode", "easy"}, "--mode takes normal, hard, challenge or endless, not 'easy'"},
        {{"--repeat", "-1"}, "--repeat takes a count from 1, not '-1'"},
        {{"--limit", "0"}, "--limit takes game seconds above 0, not '0'"},
        {{"--limit", "inf"}, "--limit takes game seconds above 0, not 'inf'"},
        {{"--seed", "x"}, "--seed takes a number from 0, not 'x'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--turbo"}, "unknown argument '--turbo'"},
        {{"--campaign", "--mode", "endless"}, "--campaign plays the missions; the endless mode is played on its own"},
    };
    for (const auto& c : cases) {
        auto p = ParseAutoplayOptions(c.args);
        // EXPECT rather than ASSERT, so one failing row does not hide the rest.
        EXPECT_FALSE(p.options) << c.message;
        EXPECT_EQ(p.error, c.message);
    }
}

} // namespace
