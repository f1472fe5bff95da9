#pragma once
// The settings file: one SQLite table of key and value, in write-ahead-log
// mode with full sync, so a commit is on disk when it returns and a crash at
// any moment leaves the last commit intact.
#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore : public SettingsStore {
public:
    // Opens or creates the file (its folder must exist); raises StorageError. A lock held by another
    // process is waited for up to `busyMilliseconds` at each step.
    explicit SqliteSettingsStore(const std::filesystem::path& file, int busyMilliseconds = 2000);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    SettingsMap Load() override;
    void Commit(bool clearFirst, const std::vector<SettingsChange>& changes) override;
    std::string Describe() const override { return file_.string(); }

private:
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
};

} // namespace engine
