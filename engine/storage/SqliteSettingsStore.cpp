/*
 * Keeps the settings as rows of one SQLite table, over one connection. The constructor opens the
 * file, sets up journaling, makes the table and prepares the two statements that Commit reuses for
 * its changes. Load picks the C++ type of a value from the type SQLite stored it with. SQLite
 * errors go through Fail, which reads the connection's last error and so must run before another
 * call replaces it.
 */
#include "engine/storage/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/util/Log.h"

namespace engine {
namespace {

// Resets a statement on every way out of a step.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        // SQLite refuses to bind to a stepped statement until it is reset, and reset alone keeps
        // the old bindings, hence the second call.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& file, int busyMilliseconds) : file_(file) {
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    try {
        // A failed open usually still sets db_, so Fail can read the reason from it and the
        // handler below has to close it.
        if (rc != SQLITE_OK) Fail("cannot open");
        // Set before the first statement that touches the file, so that one already waits this
        // long for another process's lock.
        sqlite3_busy_timeout(db_, busyMilliseconds);
        std::string mode;
        auto readMode = [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        };
        char* err = nullptr;
        if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", readMode, &mode, &err) != SQLITE_OK) {
            sqlite3_free(err);
            Fail("cannot read");
        }
        // Without WAL (some file systems lack shared memory) the rollback journal still keeps commits atomic.
        if (mode != "wal") Log::Warning("settings: ", file_.string(), " runs in journal mode '", mode, "'");
        // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest commits at a
        // power cut.
        Exec("PRAGMA synchronous=FULL");
        // The value column has no declared type, so every value keeps the type it was stored with.
        Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        // IF NOT EXISTS accepts an existing table of any shape, so a wrong column first shows when
        // these statements are prepared, as a plain SQLITE_ERROR that Fail classes as Other.
        try {
            upsert_ = Prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
            remove_ = Prepare("DELETE FROM settings WHERE key = ?1");
        } catch (const StorageError& e) {
            // A settings table of another shape: not a file this game wrote.
            if (e.failure() != StorageFailure::Other || sqlite3_errcode(db_) != SQLITE_ERROR) throw;
            throw StorageError(e.what(), StorageFailure::Damaged);
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handles are released
        // here; SQLite ignores null ones.
        sqlite3_finalize(upsert_);
        sqlite3_finalize(remove_);
        sqlite3_close(db_);
        throw;
    }
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Statements go before the connection, since sqlite3_close refuses to close while one is
    // unfinalized.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
}

void SqliteSettingsStore::Fail(const std::string& what) const {
    std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    StorageFailure failure = StorageFailure::Other;
    // The low byte is the primary code, so an extended one still matches: SQLITE_BUSY_SNAPSHOT,
    // 517, becomes 5, SQLITE_BUSY.
    switch (db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: failure = StorageFailure::Damaged; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        failure = StorageFailure::Locked;
        reason += " (another process holds the file: is another tdgame running?)";
        break;
    default: break;
    }
    throw StorageError("settings file " + file_.string() + ": " + what + ": " + reason, failure);
}

void SqliteSettingsStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        Fail(std::string("'") + sql + "' failed");
    }
}

sqlite3_stmt* SqliteSettingsStore::Prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
        Fail(std::string("cannot prepare '") + sql + "'");
    return stmt;
}

SettingsMap SqliteSettingsStore::Load() {
    SettingsMap out;
    sqlite3_stmt* stmt = Prepare("SELECT key, value FROM settings");
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Passing the byte count keeps a key with a zero byte inside whole.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            // A cast would turn 3000000000 into another number. The row of a left-out key stays in
            // the file until a commit overwrites it or clears the table.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Log::Warning("settings: '", key, "' holds ", v, ", beyond an int; left out");
            else out.emplace(std::move(key), static_cast<int>(v));
            break;
        }
        // Commit widens a float to a double without loss, so narrowing gives back the same float.
        case SQLITE_FLOAT: out.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 1))); break;
        case SQLITE_TEXT:
            out.emplace(std::move(key), std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                                    sqlite3_column_bytes(stmt, 1)));
            break;
        // SQLite stores a NaN as NULL, and nothing else is stored as NULL.
        case SQLITE_NULL: out.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN()); break;
        // No writer of ours stores a blob: its bytes read as text, so whoever reads the key finds
        // a value it cannot use and keeps it aside, instead of a later save overwriting it unseen.
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_column_blob(stmt, 1);
            const int size = sqlite3_column_bytes(stmt, 1);
            Log::Warning("settings: '", key, "' holds a blob of ", size, " bytes; read as text");
            out.emplace(std::move(key), bytes ? std::string(static_cast<const char*>(bytes), size) : std::string());
            break;
        }
        default: Log::Warning("settings: '", key, "' holds a value of unknown type; left out"); break;
        }
    }
    // Finalized before the check so that a throw does not leak the statement; the step's error
    // stays on the connection for Fail.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Fail("cannot read");
    return out;
}

void SqliteSettingsStore::Commit(bool clearFirst, const std::vector<SettingsChange>& changes) {
    if (!clearFirst && changes.empty()) return;
    // IMMEDIATE takes the write lock now, so a busy file fails before any row changes. It stands
    // outside the try because a failed BEGIN leaves nothing to roll back.
    Exec("BEGIN IMMEDIATE");
    try {
        if (clearFirst) Exec("DELETE FROM settings");
        for (const SettingsChange& c : changes) {
            sqlite3_stmt* stmt = c.value ? upsert_ : remove_;
            StatementUse use{stmt};
            sqlite3_bind_text(stmt, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
            if (c.value) {
                if (auto* i = std::get_if<int>(&*c.value)) sqlite3_bind_int(stmt, 2, *i);
                else if (auto* f = std::get_if<float>(&*c.value)) sqlite3_bind_double(stmt, 2, *f);
                else {
                    const std::string& s = std::get<std::string>(*c.value);
                    sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                }
            }
            // Fail copies the message before unwinding resets the statement and the handler rolls
            // back.
            if (sqlite3_step(stmt) != SQLITE_DONE) Fail("cannot write '" + c.key + "'");
        }
        Exec("COMMIT");
    } catch (...) {
        // Also covers a COMMIT that failed and left the transaction open. Some errors have already
        // ended it, and then the failure of this call does not matter.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace engine
