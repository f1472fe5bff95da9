// The flush lines: the changes are written out before the commit starts and the
// commit's end after it returns, so a watcher never counts a flush as durable
// before it is; a failed commit says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/MemorySettingsStore.h"
#include "tools/tdautoplay/FlushReportingStore.h"

namespace {

// Reads the log from its start wherever the position was, and leaves the position at the end. A
// line of more than 4095 characters would come back as several entries, so the test's lines must
// stay shorter.
std::vector<std::string> Lines(std::FILE* f) {
    std::rewind(f);
    std::vector<std::string> out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, f)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Records what the log held when the commit ran; fails when asked to.
class WatchingStore : public engine::SettingsStore {
public:
    explicit WatchingStore(std::FILE* log) : log_(log) {}
    engine::SettingsMap Load() override { return {}; }
    void Commit(bool, const std::vector<engine::SettingsChange>&) override {
        // A C stream needs a flush between writing and reading, and a seek before writing again;
        // the seek also puts the next line after the existing ones.
        std::fflush(log_);
        linesAtCommit = Lines(log_).size();
        std::fseek(log_, 0, SEEK_END);
        if (fail) throw engine::StorageError("disk full");
    }
    std::string Describe() const override { return "watching"; }
    size_t linesAtCommit = 0;
    bool fail = false;

private:
    std::FILE* log_;
};

TEST(FlushReportingStore, ReportsTheChangesBeforeAndTheEndAfterEachCommit) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    auto inner = std::make_shared<WatchingStore>(out);
    // Reporter and inner store share one file, which lets the inner store see what was reported
    // before it ran.
    autoplay::FlushReportingStore store(inner, out);
    // One change of each kind: int, float, text and, with nullopt, a deletion. The line break in
    // the text must come out escaped, or the report would spill over two lines.
    store.Commit(false, {{"gold", engine::SettingsValue(120)},
                         {"speed", engine::SettingsValue(1.5f)},
                         {"Level1_1", engine::SettingsValue(std::string("<MissionItem>\n</MissionItem>"))},
                         {"old", std::nullopt}});
    EXPECT_EQ(inner->linesAtCommit, 1u) << "the changes are out before the commit";
    store.Commit(true, {});
    inner->fail = true;
    EXPECT_THROW(store.Commit(false, {{"gold", engine::SettingsValue(1)}}), engine::StorageError);

    const std::vector<std::string> lines = Lines(out);
    // Three commits with two lines each: a begin, then an end or a failure.
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(lines[0].rfind("flush 1 ", 0), 0u) << lines[0];
    // The prefix with its trailing space is 8 characters long, so the JSON starts at index 8; the
    // same holds for flush 2 below.
    const nlohmann::json first = nlohmann::json::parse(lines[0].substr(8));
    EXPECT_EQ(first["clear"], false);
    EXPECT_EQ(first["set"]["gold"]["int"], 120);
    EXPECT_EQ(first["set"]["speed"]["float"].get<float>(), 1.5f);
    EXPECT_EQ(first["set"]["Level1_1"]["string"], "<MissionItem>\n</MissionItem>");
    EXPECT_EQ(first["delete"], nlohmann::json::array({"old"}));
    EXPECT_EQ(lines[1], "flushed 1");
    EXPECT_EQ(nlohmann::json::parse(lines[2].substr(8))["clear"], true);
    EXPECT_EQ(lines[3], "flushed 2");
    EXPECT_EQ(lines[4].rfind("flush 3 ", 0), 0u);
    EXPECT_EQ(lines[5], "flush-failed 3");
    // The failed commit counts too.
    EXPECT_EQ(store.flushes(), 3);
    std::fclose(out);
}

} // namespace
