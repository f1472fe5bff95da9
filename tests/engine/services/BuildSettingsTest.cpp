/*
 * Checks reading settings from JSON by slash-separated paths, the completeness of the settings
 * file the game ships with, and the choice of the current service bundle. The shipped file is also
 * what the local services are built from, so a missing identifier there shows up here first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/BuildSettings.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/Services.h"
#include "support/FakeServices.h"
#include "support/MemorySettings.h"

namespace {

TEST(BuildSettings, PathsTypesAndDefaults) {
    auto s = engine::BuildSettings::FromJson(R"({
        "a": {"b": {"id": "x", "n": 3, "f": 0.5, "on": true}, "list": ["p", 1, "q"]},
        "ordered": {"z": "1", "y": "2", "x": {"deep": "3"}}
    })");
    EXPECT_EQ(s.GetString("a/b/id"), "x");
    EXPECT_EQ(s.GetInt("a/b/n"), 3);
    EXPECT_EQ(s.GetFloat("a/b/f"), 0.5f);
    EXPECT_TRUE(s.GetBool("a/b/on"));
    // The number in the middle of the list is skipped, not converted to text.
    EXPECT_EQ(s.GetStringList("a/list"), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(s.GetString("a/b/n", "default"), "default") << "another type gives the default";
    EXPECT_EQ(s.GetString("missing", "default"), "default");
    // An object on the way to a value does not count as a key itself.
    EXPECT_FALSE(s.HasKey("a/b"));
    // Names come in the order of the file, not sorted, and a nested object such as x is listed
    // too.
    EXPECT_EQ(s.NamesUnder("ordered"), (std::vector<std::string>{"z", "y", "x"}));

    // Broken JSON, a root that is not an object and an unreadable file all raise the same
    // exception type.
    EXPECT_THROW(engine::BuildSettings::FromJson("{"), engine::BuildSettingsError);
    EXPECT_THROW(engine::BuildSettings::FromJson("[1]"), engine::BuildSettingsError);
    EXPECT_THROW(engine::BuildSettings::Load("/no/such/services.json"), engine::BuildSettingsError);
}

TEST(BuildSettings, TheShippedFileNamesEveryServiceIdentifier) {
    auto s = engine::BuildSettings::Load(engine::BuildSettings::DefaultFile());
    const std::vector<std::string> achievements = s.NamesUnder("gameServices/achievements");
    // An exact count: adding or removing an achievement in the file means changing this number as
    // well.
    EXPECT_EQ(achievements.size(), 36u);
    for (const std::string& name : achievements)
        EXPECT_FALSE(s.GetString("gameServices/achievements/" + name).empty()) << name;
    for (const char* path : {"gameServices/leaderBordId", "rewardedVideo/menu/DopKeyReward",
                             "rewardedVideo/menu/DopKeyRewardIos", "rewardedVideo/result/DopKeyReward",
                             "rewardedVideo/result/DopKeyRewardIos", "links/storePage", "links/gameStoreId",
                             "links/siblingGameStoreId", "links/policyPage", "links/feedbackAddress"})
        EXPECT_FALSE(s.GetString(path).empty()) << path;
}

TEST(Services, TheLocalClientsComeFromTheBuildSettingsAndTheNewestBundleIsCurrent) {
    testing_support::MemorySettings m;
    auto shipped = engine::BuildSettings::Load(engine::BuildSettings::DefaultFile());
    auto local = engine::Services::MakeLocal(m.settings(), shipped, true);
    EXPECT_EQ(&engine::Services::Current(), local.get());
    const std::string kill100 = local->buildSettings().GetString("gameServices/achievements/Kill100");
    // Reports are refused before sign-in, so this has to come first. An empty callback is accepted
    // here.
    local->gameServices().Authenticate({});
    local->gameServices().ReportProgress(kill100, 100, {});
    EXPECT_EQ(m->GetFloat(engine::LocalGameServices::AchievementKey(kill100)), 100.0f);
    {
        // The inner scope makes a newer bundle current for a while. When it ends, the older one,
        // still alive, must become current again.
        testing_support::FakeServices fakes;
        EXPECT_EQ(&engine::Services::Current(), &fakes.services());
        engine::Services::Current().phone().OpenUrl("https://tdgame.example");
        EXPECT_EQ(fakes.phone.openedUrls, (std::vector<std::string>{"https://tdgame.example"}));
    }
    EXPECT_EQ(&engine::Services::Current(), local.get());
}

} // namespace
