/*
 * Checks how the settings file path is chosen from a data directory argument and the environment,
 * using a guard that restores each variable when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/storage/DataPaths.h"

namespace {

// Sets or clears an environment variable for the test and puts it back afterwards.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataPaths, SettingsFileFollowsDataDirThenXdgThenHome) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* expected;
    };
    // An empty or relative XDG value counts as unset. A given data directory wins and gets no
    // "tdgame" folder.
    const Case cases[] = {
        {"", "/xdg/data", "/xdg/data/tdgame/settings.sqlite3"},
        {"", nullptr, "/home/player/.local/share/tdgame/settings.sqlite3"},
        {"", "", "/home/player/.local/share/tdgame/settings.sqlite3"},
        {"", "relative/data", "/home/player/.local/share/tdgame/settings.sqlite3"},
        {"/elsewhere", "/xdg/data", "/elsewhere/settings.sqlite3"},
        {"saves", nullptr, "saves/settings.sqlite3"},
    };
    EnvVar home("HOME", "/home/player");
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::SettingsFile(c.dataDir).string(), c.expected)
            << "data dir '" << c.dataDir << "', XDG_DATA_HOME " << (c.xdg ? c.xdg : "unset");
    }
}

} // namespace
