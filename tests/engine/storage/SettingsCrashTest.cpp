// The settings file after its writer dies without a shutdown: killed in the
// middle of a save, or ended right after writes that were never saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "engine/storage/Settings.h"
#include "support/TempDir.h"

using engine::Settings;

namespace {

constexpr int kKeys = 200;

std::string Payload(int generation, int key) {
    return std::string(1000 + key, static_cast<char>('a' + (generation + key) % 26)) + std::to_string(generation);
}

// Kills and reaps the child however the test ends.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Forks a child that runs `body` and leaves with _exit, so no destructor saves anything.
template <class F> pid_t Fork(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        try {
            body();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    return pid;
}

std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// One writer saving generation after generation, killed `delay` after its
// third save; returns the last generation it reported saved.
int RunWriterAndKill(const std::string& file, std::chrono::microseconds delay) {
    int acks[2];
    if (pipe(acks) != 0) return -1;
    Child child;
    child.pid = Fork([&] {
        close(acks[0]);
        auto s = Settings::OpenFile(file);
        for (int generation = 1;; ++generation) {
            for (int k = 0; k < kKeys; ++k) s->SetString("key" + std::to_string(k), Payload(generation, k));
            s->SetInt("generation", generation);
            if (!s->Save()) _exit(4);
            if (write(acks[1], &generation, sizeof generation) != sizeof generation) _exit(5);
        }
    });
    close(acks[1]);
    int saved = 0;
    while (saved < 3) {
        int g;
        if (read(acks[0], &g, sizeof g) != static_cast<ssize_t>(sizeof g)) {
            close(acks[0]);
            return -1; // the writer died on its own
        }
        saved = g;
    }
    std::this_thread::sleep_for(delay);
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
    for (int g; read(acks[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);) saved = g;
    close(acks[0]);
    return saved;
}

TEST(SettingsFile, KilledInTheMiddleOfASaveReopensWithTheLastWholeSave) {
    // Kills at spread moments, so that some land inside a save's writing.
    for (int delay : {0, 300, 700, 1500, 2500, 4000, 6000, 9000}) {
        SCOPED_TRACE("killed " + std::to_string(delay) + " us after the third save");
        testing_support::TempDir dir;
        const std::string file = (dir / "settings.sqlite3").string();
        const int saved = RunWriterAndKill(file, std::chrono::microseconds(delay));
        ASSERT_GT(saved, 0);

        EXPECT_EQ(IntegrityCheck(file), "ok");
        auto s = Settings::OpenFile(file);
        const int generation = s->GetInt("generation");
        // The save under way when the kill came may or may not have completed, but never in part.
        EXPECT_GE(generation, saved);
        EXPECT_LE(generation, saved + 1);
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s->GetString("key" + std::to_string(k)), Payload(generation, k)) << "key " << k;
    }
}

TEST(SettingsFile, WritesAfterTheLastSaveAreLostWhenTheProcessDies) {
    testing_support::TempDir dir;
    const std::string file = (dir / "settings.sqlite3").string();
    Child child;
    child.pid = Fork([&] {
        auto s = Settings::OpenFile(file);
        s->SetInt("saved", 1);
        if (!s->Save()) _exit(4);
        s->SetInt("saved", 2);
        s->SetInt("unsaved", 1);
        _exit(0);
    });
    ASSERT_GT(child.pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    auto s = Settings::OpenFile(file);
    EXPECT_EQ(s->GetInt("saved"), 1);
    EXPECT_FALSE(s->HasKey("unsaved"));
}

} // namespace
