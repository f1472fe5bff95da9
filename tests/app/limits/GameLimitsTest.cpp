/*
 * Writes a scene with one SpawnManager wave into a temporary content folder and compares the
 * problems Content::CheckScene returns with the expected text, which names the file, object,
 * field, value and allowed range.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Content.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class GameLimits : public testing_support::EngineFixture {
protected:
    std::vector<std::string> CheckWave(const std::string& wave) {
        std::filesystem::create_directories(dir / "scenes");
        // The stream is a temporary, so it closes and flushes at the end of this statement, before
        // CheckScene reads the file.
        std::ofstream(dir / "scenes/Waves.json")
            << R"({"objects": [{"name": "Root", "components": [{"type": "SpawnManager", "fields": {"WaveList": [)" << wave
            << "]}}]}]}";
        engine::Content& content = engine.System<engine::Content>();
        content.SetRoot(dir.path().string());
        return content.CheckScene("Waves");
    }
    testing_support::TempDir dir;
};

} // namespace

TEST_F(GameLimits, AWaveRefusesCountsAndTimesItCannotUse) {
    const std::string file = (dir / "scenes/Waves.json").string();
    const std::string field = ": object 'Root', field 'SpawnManager.WaveList[0].";
    struct Case {
        const char* wave;
        std::string problem;
    };
    const Case cases[] = {
        {R"({"SpawnCount": [3, 2000000000]})",
         file + field + "SpawnCount[1]': 2000000000 is out of range: expected 0 to 10000"},
        {R"({"SpawnCount": [-1]})", file + field + "SpawnCount[0]': -1 is out of range: expected 0 to 10000"},
        {R"({"TimeBeforeTheWave": -5})", file + field + "TimeBeforeTheWave': -5 is out of range: expected 0 to 3600"},
    };
    // Comparing with a one-element list also fails the case if a second problem is reported.
    for (const Case& c : cases)
        EXPECT_EQ(CheckWave(c.wave), std::vector<std::string>{c.problem}) << c.wave;
    // The upper bound is inclusive: 10000 passes, and so does a fractional time.
    EXPECT_TRUE(CheckWave(R"({"SpawnCount": [3, 10000], "TimeBetweenSpawnUnit": 0.5})").empty());
}
