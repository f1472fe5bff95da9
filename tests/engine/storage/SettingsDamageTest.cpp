// A settings file that is damaged or held by another process: the damaged file is
// kept aside and the game starts fresh; changes a lock keeps back are saved later.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "engine/util/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as empty.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another process's connection to the same file.
class OtherConnection {
public:
    // sqlite3_open creates a missing file, which the cases that start from an empty directory rely
    // on.
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// A settings file of the game holding enough keys to fill several pages.
void MakeSettingsFile(const fs::path& file) {
    auto s = Settings::OpenFile(file);
    // The values alone take 400 times 100 = 40,000 bytes, so cutting the file to a third removes
    // real content.
    for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'x'));
    s->Save();
}

// SQLite's side files can share the damaged file's prefix, so they are filtered out and one
// damaged database counts once.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find("settings.sqlite3.damaged-") == 0 && !endsWith(name, "-wal") && !endsWith(name, "-shm") &&
            !endsWith(name, "-journal"))
            out.push_back(e.path());
    }
    return out;
}

} // namespace

TEST(SettingsDamage, ADamagedFileIsKeptAsideAndTheGameStartsFresh) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        bool untouched = true; // false: opening it as a database already set its journal mode
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(5000, '\x7f') << "junk"; }},
        {"truncated",
         [](const fs::path& f) {
             MakeSettingsFile(f);
             // A leftover write-ahead log could supply pages that the cut removes. Removing a file
             // that does not exist is no error here.
             fs::remove(f.string() + "-wal");
             fs::resize_file(f, fs::file_size(f) / 3);
         }},
        {"header torn",
         [](const fs::path& f) {
             MakeSettingsFile(f);
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // The first 16 bytes are SQLite's format string and stay intact, so the file still
             // looks like a database. The 21 characters overwrite bytes 16 to 36, starting with
             // the page size.
             io.seekp(16);
             io << "garbagegarbagegarbage";
         }},
        {"another program's table",
         [](const fs::path& f) {
             // This is a sound database, but its settings table lacks the key and value columns
             // that the game's own table has.
             OtherConnection other(f);
             other.Exec("CREATE TABLE settings (name TEXT, number INTEGER, extra BLOB)");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const fs::path file = dir / "settings.sqlite3";
        c.damage(file);
        // Taken before the file is opened, as the baseline for the byte comparison.
        const std::string before = ReadAll(file);

        engine::LogCapture log;
        engine::Log::SetQuiet(true);
        auto s = Settings::OpenFileOrStartFresh(file);
        engine::Log::SetQuiet(false);
        ASSERT_NE(s, nullptr);
        // The truncated and torn files once held key0, so its absence shows that the new store
        // starts empty.
        EXPECT_FALSE(s->HasKey("key0"));
        s->SetInt("fresh", 1);
        EXPECT_TRUE(s->Save());

        const auto copies = DamagedCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        const std::string kept = ReadAll(copies[0]);
        if (c.untouched) EXPECT_TRUE(kept == before) << "the damaged file is kept byte for byte";
        else EXPECT_NE(kept.find("CREATE TABLE settings (name TEXT"), std::string::npos);
        ASSERT_EQ(log.Count(engine::LogLevel::Warning, "is damaged"), 1);
        // The count asserted above guarantees an entry, so back() is valid; the damage warning
        // must also be the last thing logged.
        const std::string& line = log.Entries().back().text;
        EXPECT_NE(line.find(file.string() + " is damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("kept as " + copies[0].string() + ", starting with fresh settings"), std::string::npos)
            << line;
        // The first store is let go before the file is opened again, so the value must come from
        // disk.
        s.reset();
        EXPECT_EQ(Settings::OpenFile(file)->GetInt("fresh"), 1);
    }
}

TEST(SettingsDamage, TheDamagedFileNameIsDatedAndNeverReused) {
    // 2026-12-28 06:15:00 UTC
    EXPECT_EQ(Settings::DamagedFileName("/d/settings.sqlite3", 1798438500).string(),
              "/d/settings.sqlite3.damaged-20261228-061500");
    testing_support::TempDir dir;
    // Two quick rounds can fall within the same second and so produce the same dated name. Both
    // copies must survive even then.
    for (int i = 0; i < 2; ++i) {
        std::ofstream(dir / "settings.sqlite3", std::ios::binary) << std::string(4096, 'g') << i;
        engine::Log::SetQuiet(true);
        // The returned settings are dropped at once, so the next round can overwrite the fresh
        // file with garbage.
        Settings::OpenFileOrStartFresh(dir / "settings.sqlite3");
        engine::Log::SetQuiet(false);
    }
    EXPECT_EQ(DamagedCopies(dir.path()).size(), 2u);
}

TEST(SettingsDamage, ALockAtStartIsAClearErrorAndTheFileIsLeftAlone) {
    testing_support::TempDir dir;
    const fs::path file = dir / "settings.sqlite3";
    OtherConnection other(file);
    other.Exec("CREATE TABLE t (x)");
    // In SQLite's default journal mode an exclusive transaction keeps other connections from
    // reading as well as writing, so the opening itself must fail.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    try {
        Settings s(std::make_shared<engine::SqliteSettingsStore>(file, 10));
        FAIL() << "opened a locked file";
    } catch (const engine::StorageError& e) {
        EXPECT_EQ(e.failure(), engine::StorageFailure::Locked);
        EXPECT_NE(std::string(e.what()).find("another process holds the file"), std::string::npos) << e.what();
    }
    // A locked file is not a damaged one, so nothing may be moved aside.
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    other.Exec("ROLLBACK");
}

TEST(SettingsDamage, ChangesALockKeepsBackAreSavedLaterAndAtExit) {
    testing_support::TempDir dir;
    const fs::path file = dir / "settings.sqlite3";
    engine::LogCapture log;
    engine::Log::SetQuiet(true);
    {
        // The inner scope matters: its end destroys the settings, and that triggers the last save.
        Settings s(std::make_shared<engine::SqliteSettingsStore>(file, 10));
        OtherConnection other(file);
        // An immediate transaction takes the write lock, which is enough to make the save fail.
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        s.SetInt("a", 1);
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.Count(engine::LogLevel::Error,
                            " is locked by another process; 1 changes kept, retried at the next save and at exit"),
                  1);
        EXPECT_TRUE(s.HasUnsavedChanges());
        other.Exec("ROLLBACK");
        s.SetInt("b", 2);
        // With the lock gone, one save writes both the kept "a" and the new "b".
        EXPECT_TRUE(s.Save());

        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        s.SetInt("c", 3);
        EXPECT_FALSE(s.Save());
        // The lock must be released before the scope ends, or the exit's save would fail too and
        // "c" would be lost.
        other.Exec("ROLLBACK");
    } // the exit's save
    engine::Log::SetQuiet(false);
    auto reopened = Settings::OpenFile(file);
    EXPECT_EQ(reopened->GetInt("a"), 1);
    EXPECT_EQ(reopened->GetInt("b"), 2);
    EXPECT_EQ(reopened->GetInt("c"), 3);
}

TEST(SettingsDamage, AnyStoredValueReadsAsTextForARecordReader) {
    testing_support::TempDir dir;
    const fs::path file = dir / "settings.sqlite3";
    {
        auto s = Settings::OpenFile(file);
        s->SetInt("asInt", 42);
        s->SetString("asText", "<Record />");
        s->Save();
    }
    {
        OtherConnection other(file);
        // Plain SQL puts in a blob, a type the test does not write through Settings. Its bytes are
        // "<", "A", a zero and 0xFF.
        ASSERT_EQ(other.Exec("INSERT INTO settings (key, value) VALUES ('asBlob', x'3c4100ff')"), SQLITE_OK);
    }
    engine::LogCapture log;
    engine::Log::SetQuiet(true);
    auto s = Settings::OpenFile(file);
    engine::Log::SetQuiet(false);
    EXPECT_EQ(s->GetStoredText("asInt"), "42");
    EXPECT_EQ(s->GetStoredText("asText"), "<Record />");
    // The explicit length of 4 is needed because the zero byte would otherwise end the expected
    // string after "<A".
    EXPECT_EQ(s->GetStoredText("asBlob"), std::string("<A\0\xff", 4));
    EXPECT_EQ(s->GetStoredText("absent"), "");
    // The number and the text read without a warning of this kind; an absent key simply gives an
    // empty string.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'asBlob' holds a blob of 4 bytes; read as text"), 1);
}
