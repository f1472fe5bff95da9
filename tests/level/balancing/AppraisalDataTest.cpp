/*
 * Checks how stored level data is turned into per-wave times, positions and end times, and how it
 * is calculated and validated. The first tests build small records by hand, read them through the
 * lazy accessors and use captured log messages to see which path an accessor took. The later ones
 * cover the wave figures and the list of validation problems. The last test loads a recorded level
 * through the content system and checks it as a whole.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/util/Log.h"
#include "level/balancing/WaveDiffcultyAppriser.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using game::WaveDiffcultyAppriser;
using Data = WaveDiffcultyAppriser::LevelDiffcultyData;

namespace {

// One entry per build spot, each mapping a basis name to a flat list of times of even length.
// Rocket's four values on the first spot are two pairs, 0.5 to 3 and 4 to 6.
WaveDiffcultyAppriser::RangeTimes SomeTimes() {
    return {{{"Laser", {1, 2}}, {"Rocket", {0.5f, 3, 4, 6}}}, {{"Laser", {7, 9}}}};
}

} // namespace

TEST(AppraisalData, SingleRouteFormAnswersThePerWaveProperties) {
    WaveDiffcultyAppriser asset;
    asset.Data.resize(2);
    // Levels count from 1, so level 2 fills Data[1]. Only the single-route form is written; the
    // per-wave lists stay empty until an accessor is called.
    asset.SetLevelInfo(2, SomeTimes(), 42, {{0, {1, 2}}, {3, {4, 5}}});
    Data& d = asset.Data[1];
    EXPECT_TRUE(d.newSerializableTimes.empty());

    engine::LogCapture log;
    // The first call converts the single-route form into one entry starting at wave 1 and stores
    // it in the per-wave list too. The second call below finds the result already built, which the
    // log shows.
    auto times = d.TimesArray();
    ASSERT_TRUE(times);
    ASSERT_EQ(times->size(), 1u);
    EXPECT_EQ(times->at(1), SomeTimes());
    ASSERT_EQ(d.newSerializableTimes.size(), 1u);
    EXPECT_EQ(d.newSerializableTimes[0].startWave, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "hello"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "setting some shit and some more"), 1);
    (void)d.TimesArray();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "_TimesArray is not null"), 1);

    auto positions = d.PositionsArray();
    ASSERT_TRUE(positions);
    EXPECT_FLOAT_EQ(positions->at(1).at(3).y, 5);
    EXPECT_EQ(d.newSerializedPositions.size(), 1u);
    auto ends = d.EndTimes();
    ASSERT_TRUE(ends);
    EXPECT_FLOAT_EQ(ends->at(1), 42);
    EXPECT_EQ(d.newSerializedEndTimes.size(), 1u);

    // A fresh copy of the stored record reads the per-wave forms back from storage.
    Data copy;
    // Only the per-wave list is copied, so the times can come from nowhere else.
    copy.newSerializableTimes = d.newSerializableTimes;
    EXPECT_EQ(copy.TimesArray()->at(1), SomeTimes());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "try to init through deserialization !1"), 1);
}

TEST(AppraisalData, EmptyFormsAndLevelRange) {
    WaveDiffcultyAppriser asset;
    asset.Data.resize(2);
    engine::LogCapture log;
    EXPECT_FALSE(asset.Data[0].EndTimes());
    EXPECT_FALSE(asset.Data[0].TimesArray());
    EXPECT_TRUE(log.Contains("oops for level: "));
    EXPECT_FALSE(asset.Data[0].PositionsArray());
    EXPECT_TRUE(log.Contains("No  positions"));
    asset.SetLevelInfo(1, SomeTimes(), 1, {});
    asset.SetLevelInfo(2, WaveDiffcultyAppriser::RangeTimes{}, 1, {});
    // Levels 0 and 3 lie outside the two entries. Level 2 was set, but with an empty list, and
    // counts as having no times.
    const struct {
        int level;
        bool has;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& c : cases) EXPECT_EQ(asset.HasLevelTimes(c.level), c.has) << c.level;
}

TEST(AppraisalData, CalculateKeepsOrResizesTheDifficulties) {
    Data d;
    d.WaveHp = {10, 20, 30, 40, 50};
    d.WaveKillTime = {1, 2, 3, 4, 10};
    d.WaveDiffculty = {1, 2, 3, 4, 5};
    d.Calculate();
    // Each figure is health divided by kill time: 10 / 1 up to 40 / 4 give 10, and 50 / 10 gives
    // 5.
    EXPECT_EQ(d.WaveHPS, (std::vector<float>{10, 10, 10, 10, 5}));
    EXPECT_EQ(d.WaveDiffculty, (std::vector<float>{1, 2, 3, 4, 5}));
    // Four difficulties for five waves no longer match, so Calculate replaces them with five zeros
    // instead of keeping the first four.
    d.WaveDiffculty.pop_back();
    d.Calculate();
    EXPECT_EQ(d.WaveDiffculty, (std::vector<float>(5, 0)));
}

TEST(AppraisalData, ValidationNamesEveryOffendingEntry) {
    WaveDiffcultyAppriser asset;
    asset.Data.resize(1);
    Data& d = asset.Data[0];
    d.serializableTimes = {{{{"Laser", {1, 2}}, {"Laser", {3, 4}}}}};
    d._serializedPositions = {{1, {0, 0}}, {1, {2, 2}}};
    d.newSerializedEndTimes = {{1, 5}, {1, 6}};
    d.WaveHp = {1, 2};
    d.WaveKillTime = {1};
    const auto problems = asset.Validate();
    // Validation goes on after a problem, so one call reports all four. The count is asserted
    // first because the lines below index the list.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "level 1: serializableTimes spot 0: basis \"Laser\" twice");
    EXPECT_EQ(problems[1], "level 1: _serializedPositions: path position 1 twice");
    EXPECT_EQ(problems[2], "level 1: newSerializedEndTimes: start wave 1 twice");
    EXPECT_EQ(problems[3], "level 1: WaveKillTime has 1 entries, WaveHp 2");
    // Calculate stays inside the arrays it has.
    d.Calculate();
    // The result has one entry per WaveHp value, although there is only one kill time.
    EXPECT_EQ(d.WaveHPS.size(), 2u);
}

namespace {
class RecordedLevelTest : public testing_support::EngineFixture {};
} // namespace

// The recording tdbalance wrote for the building test level reads back whole.
TEST_F(RecordedLevelTest, RecordedTestLevelLoadsAndIsValid) {
    testing_support::UseGameContent(engine);
    // The fixture's engine member hides the namespace of that name, but a name before :: is looked
    // up only among namespaces, types and templates, so both uses work side by side.
    engine::Content& content = engine.System<engine::Content>();
    auto* level = content.LoadAsset<game::AppriserLevelData>("TestLevelBuild");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->data.Validate().empty());
    auto times = level->data.AllTimes();
    ASSERT_TRUE(times);
    EXPECT_EQ(times->size(), 12u); // one entry per build spot of the level
    for (const auto& spot : *times)
        for (const auto& [name, list] : spot) EXPECT_EQ(list.size() % 2, 0u) << name;
    EXPECT_GT(level->data.EndTime, 0);
    EXPECT_TRUE(level->data.MapedPositions());
}
