// A campaign autoplay killed with SIGKILL, again and again over one settings
// file: after each kill the stored state is exactly what the flushes the
// autoplay reported (or the one it had begun) left, every record in it reads
// back, and the game starts over it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SqliteSettingsStore.h"
#include "engine/storage/XmlRecord.h"
#include "menus/MissionItem.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 6;
constexpr double kLongestRun = 12.0;
#else
constexpr int kKills = 20;
constexpr double kLongestRun = 3.0;
#endif

using State = std::map<std::string, engine::SettingsValue>;

std::string Describe(const engine::SettingsValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "string '" + std::get<std::string>(v).substr(0, 80) + "'";
}

std::string Difference(const State& want, const State& got) {
    std::ostringstream out;
    for (const auto& [k, v] : want) {
        auto it = got.find(k);
        if (it == got.end()) out << "  lost " << k << " = " << Describe(v) << "\n";
        else if (it->second != v) out << "  " << k << ": " << Describe(it->second) << " instead of " << Describe(v) << "\n";
    }
    for (const auto& [k, v] : got)
        if (!want.count(k)) out << "  unexpected " << k << " = " << Describe(v) << "\n";
    return out.str();
}

void Apply(const nlohmann::json& flush, State& state) {
    if (flush.at("clear").get<bool>()) state.clear();
    for (const auto& [key, value] : flush.at("set").items()) {
        if (value.contains("int")) state[key] = value["int"].get<int>();
        else if (value.contains("float")) state[key] = value["float"].get<float>();
        else state[key] = value["string"].get<std::string>();
    }
    for (const auto& key : flush.at("delete")) state.erase(key.get<std::string>());
}

State Read(const std::filesystem::path& file) {
    engine::SqliteSettingsStore store(file);
    const engine::SettingsMap m = store.Load();
    return State(m.begin(), m.end());
}

// Every stored record decodes: mission records as records, other XML and JSON texts as documents.
std::vector<std::string> UnreadableRecords(const State& state) {
    std::vector<std::string> bad;
    for (const auto& [key, value] : state) {
        const std::string* text = std::get_if<std::string>(&value);
        if (!text || text->empty()) continue;
        if (text->rfind("<MissionItem", 0) == 0) {
            try {
                (void)engine::ReadXmlRecord<game::MissionItem>(*text);
            } catch (const std::exception& e) {
                bad.push_back(key + ": " + e.what());
            }
        } else if ((*text)[0] == '<') {
            pugi::xml_document doc;
            if (!doc.load_string(text->c_str())) bad.push_back(key + ": not XML");
        } else if ((*text)[0] == '{') {
            if (!nlohmann::json::accept(*text)) bad.push_back(key + ": not JSON");
        }
    }
    return bad;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(const std::vector<std::string>& args, const std::string& errFile) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child c;
    const int rc = posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    c.out = fds[0];
    return c;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one killed run reported: the flushes it began, and how many it saw end.
struct Report {
    std::vector<nlohmann::json> begun; // by sequence number - 1, complete lines only
    int flushed = 0;
    int battles = 0;
};

void Take(const std::string& line, Report& r) {
    if (line.rfind("flush ", 0) == 0) {
        const size_t space = line.find(' ', 6);
        ASSERT_NE(space, std::string::npos) << line;
        EXPECT_EQ(std::stoi(line.substr(6, space - 6)), static_cast<int>(r.begun.size()) + 1) << line;
        r.begun.push_back(nlohmann::json::parse(line.substr(space + 1)));
    } else if (line.rfind("flushed ", 0) == 0) {
        r.flushed = std::stoi(line.substr(8));
        EXPECT_EQ(r.flushed, static_cast<int>(r.begun.size())) << "a flush ended that was not begun";
    } else if (line.rfind("battle ", 0) == 0) {
        ++r.battles;
    }
}

// Runs the autoplay until `killAfter` seconds have passed, or, with `atFlush` > 0, until that
// many flushes have been begun; then kills it. Lines it wrote before the kill are all taken.
Report RunAndKill(const std::vector<std::string>& args, const std::string& errFile, double killAfter, int atFlush,
                  bool& exitedByItself) {
    Report r;
    Child c = Spawn(args, errFile);
    EXPECT_GT(c.pid, 0) << "cannot start " << args[0];
    if (c.pid <= 0) return r;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(killAfter);
    std::string pending;
    bool open = true, killed = false;
    auto kill = [&] {
        if (!killed) ::kill(c.pid, SIGKILL);
        killed = true;
    };
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) kill();
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, killed ? 1000 : static_cast<int>(std::max<long long>(1, left))) <= 0) continue;
        char buf[8192];
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0) {
            open = false;
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            Take(pending.substr(0, nl), r);
            pending.erase(0, nl + 1);
            if (atFlush > 0 && static_cast<int>(r.begun.size()) >= atFlush) kill();
        }
    }
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    exitedByItself = WIFEXITED(status);
    if (exitedByItself) EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(errFile);
    else EXPECT_EQ(WTERMSIG(status), SIGKILL) << ReadFile(errFile);
    return r;
}

TEST(CrashSafety, KilledCampaignsKeepEveryFlushAndTheGameStarts) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "settings.sqlite3";
    const std::string err = (dir / "stderr.txt").string();
    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> when(0.05, kLongestRun);

    State before; // what the file held when the run started
    int flushesSeen = 0, battles = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        // Half the kills land at a random moment, half just as a flush begins.
        const double killAfter = when(rng);
        const int atFlush = k % 2 ? 1 + static_cast<int>(rng() % 4) : 0;
        bool exited = false;
        const Report r = RunAndKill({TD_AUTOPLAY_BIN, "--campaign", "--repeat", "30", "--fast", "--report-flushes", "--data-dir",
                                     dir.path().string(), "--seed", std::to_string(k + 1)},
                                    err, atFlush ? 4 * kLongestRun : killAfter, atFlush, exited);
        flushesSeen += r.flushed;
        battles += r.battles;

        // Stored: the state after the last flush seen to end, or after the one begun next.
        State done = before;
        for (int i = 0; i < r.flushed; ++i) Apply(r.begun[static_cast<size_t>(i)], done);
        State next = done;
        const bool oneMore = static_cast<int>(r.begun.size()) > r.flushed;
        if (oneMore) Apply(r.begun[static_cast<size_t>(r.flushed)], next);
        State stored;
        ASSERT_NO_THROW(stored = Read(file)) << "the settings file is damaged";
        if (exited) {
            EXPECT_EQ(stored, done) << Difference(done, stored);
        } else if (stored != done && !(oneMore && stored == next)) {
            ADD_FAILURE() << "after " << r.flushed << " flushes seen (" << (oneMore ? "one more begun" : "none begun")
                          << "):\n"
                          << Difference(done, stored);
        }
        EXPECT_EQ(UnreadableRecords(stored), std::vector<std::string>{});

        // The game starts over it, takes it as sound, and leaves its own state for the next run.
        bool gameExited = false;
        RunAndKill({TD_GAME_BIN, "--headless", "--frames", "300", "--data-dir", dir.path().string()}, err, 120, 0,
                   gameExited);
        EXPECT_TRUE(gameExited) << "the game did not stop by itself";
        EXPECT_EQ(ReadFile(err).find("damaged"), std::string::npos) << ReadFile(err);
        ASSERT_NO_THROW(before = Read(file));
        EXPECT_EQ(UnreadableRecords(before), std::vector<std::string>{});
    }
    // The runs got far enough to store something, and a battle or more in all. On a slow
    // machine every kill can land before the first battle ends: then one more run, not
    // killed, plays a battle over the same file.
    EXPECT_GT(flushesSeen, kKills / 2);
    if (battles == 0) {
        bool exited = false;
        const Report r = RunAndKill({TD_AUTOPLAY_BIN, "--mission", "3", "--fast", "--report-flushes", "--data-dir",
                                     dir.path().string(), "--seed", "1"},
                                    err, 600, 0, exited);
        EXPECT_TRUE(exited) << "the last run did not end by itself";
        battles += r.battles;
        ASSERT_NO_THROW(before = Read(file)) << "the settings file is damaged";
        EXPECT_EQ(UnreadableRecords(before), std::vector<std::string>{});
    }
    EXPECT_GT(battles, 0);
}

} // namespace
