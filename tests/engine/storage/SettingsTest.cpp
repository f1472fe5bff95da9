/*
 * These tests drive typed key-value settings through their public calls: writes are visible in the
 * writing object at once, but reach the backing store only on Save or when the object is
 * destroyed. The parameterised cases run twice, over a shared in-memory store and over a file, and
 * reopen the settings to see what was really stored. The plain cases cover defaults, type changes,
 * crashes, failed commits, the process-wide current instance and a file of the wrong format.
 * Object lifetime matters throughout, since closing a Settings both saves it and changes which one
 * is current.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

using engine::Settings;

namespace {

// The same behaviour over the test store and the settings file.
class SettingsBackends : public ::testing::TestWithParam<const char*> {
protected:
    // Each call makes a new Settings over the same backing data, so calling it twice within a test
    // acts as a restart, or as a second reader beside an open writer.
    std::unique_ptr<Settings> Open() {
        if (std::string(GetParam()) == "memory") return std::make_unique<Settings>(memory_);
        return Settings::OpenFile(dir_ / "data" / "settings.sqlite3");
    }

    // Held by the fixture so that it outlives each Settings opened on it. GoogleTest builds a
    // fresh fixture per test, so no keys carry over from one test to the next.
    std::shared_ptr<engine::MemorySettingsStore> memory_ = std::make_shared<engine::MemorySettingsStore>();
    testing_support::TempDir dir_;
};

TEST_P(SettingsBackends, ValuesKeepTheirTypeAcrossAReopen) {
    {
        // The inner scope destroys this object before the reopen below, so the later reads cannot
        // come from its memory.
        auto s = Open();
        s->SetInt("int", -7);
        s->SetInt("int_max", std::numeric_limits<int>::max());
        s->SetFloat("float", 0.1f);
        // A whole-valued float is the case where a store could hand back an integer: 2.0 must
        // still be a float, which is why GetInt on it gives the default 5 further down.
        s->SetFloat("float_whole", 2.0f);
        s->SetFloat("float_nan", std::numeric_limits<float>::quiet_NaN());
        s->SetString("string", "h\xC3\xA9llo \"world\"");
        s->SetString("string_empty", "");
        s->SetString("string_number", "12");
        ASSERT_TRUE(s->Save());
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("int"), -7);
    EXPECT_EQ(s->GetInt("int_max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s->GetFloat("float"), 0.1f);
    EXPECT_EQ(s->GetFloat("float_whole"), 2.0f);
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct read.
    EXPECT_TRUE(std::isnan(s->GetFloat("float_nan")));
    EXPECT_EQ(s->GetString("string"), "h\xC3\xA9llo \"world\"");
    EXPECT_TRUE(s->HasKey("string_empty"));
    // The non-empty default tells a stored empty text from a missing key.
    EXPECT_EQ(s->GetString("string_empty", "default"), "");

    // A key read as another type than it holds gives the default.
    EXPECT_EQ(s->GetInt("float_whole", 5), 5);
    // Text that looks like a number is not converted: "12" read as an int gives 5, not 12.
    EXPECT_EQ(s->GetInt("string_number", 5), 5);
    EXPECT_EQ(s->GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(s->GetString("int", "x"), "x");
}

TEST_P(SettingsBackends, AReaderSeesOnlyWhatWasSaved) {
    auto writer = Open();
    writer->SetInt("saved", 1);
    writer->SetString("removed", "x");
    ASSERT_TRUE(writer->Save());
    writer->SetInt("unsaved", 2);
    writer->SetInt("saved", 10);
    writer->DeleteKey("removed");
    EXPECT_EQ(writer->GetInt("saved"), 10) << "a write is seen at once";
    EXPECT_FALSE(writer->HasKey("removed"));
    {
        // The reader is opened while the writer still holds one new key, one changed value and one
        // deletion, none of them saved; it must see the state before all three.
        auto reader = Open();
        EXPECT_EQ(reader->GetInt("saved"), 1);
        EXPECT_FALSE(reader->HasKey("unsaved"));
        EXPECT_TRUE(reader->HasKey("removed"));
    }
    ASSERT_TRUE(writer->Save());
    {
        auto reader = Open();
        EXPECT_EQ(reader->GetInt("saved"), 10);
        EXPECT_EQ(reader->GetInt("unsaved"), 2);
        EXPECT_FALSE(reader->HasKey("removed"));
    }

    writer->DeleteAll();
    // Written after the wipe and before the save, so the order of the two must survive: if the
    // wipe were applied last, this key would be lost as well.
    writer->SetInt("after_wipe", 3);
    EXPECT_FALSE(writer->HasKey("saved"));
    ASSERT_TRUE(writer->Save());
    auto reader = Open();
    EXPECT_FALSE(reader->HasKey("saved"));
    EXPECT_FALSE(reader->HasKey("unsaved"));
    EXPECT_EQ(reader->GetInt("after_wipe"), 3);
}

TEST_P(SettingsBackends, AWipeWithNothingWrittenAfterItStillReachesTheStore) {
    // Saved explicitly, and saved by an orderly shutdown: both must empty the store.
    for (bool explicitSave : {true, false}) {
        SCOPED_TRACE(explicitSave ? "Save" : "shutdown");
        {
            auto writer = Open();
            // Both passes first save real keys, so the wipe has something to remove from the
            // store. A wipe leaves no key to write, yet it must count as an unsaved change.
            writer->SetInt("progress", 7);
            writer->SetString("name", "x");
            ASSERT_TRUE(writer->Save());
            writer->DeleteAll();
            EXPECT_TRUE(writer->HasUnsavedChanges());
            if (explicitSave) {
                ASSERT_TRUE(writer->Save());
                EXPECT_FALSE(writer->HasUnsavedChanges());
            }
        }
        auto reader = Open();
        EXPECT_FALSE(reader->HasKey("progress"));
        EXPECT_FALSE(reader->HasKey("name"));
    }
}

TEST_P(SettingsBackends, AnOrderlyShutdownSaves) {
    // The temporary Settings dies at the end of this statement, and that destruction is the only
    // thing that can save the value before the next line opens another.
    Open()->SetString("kept", "yes");
    EXPECT_EQ(Open()->GetString("kept"), "yes");
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsBackends, ::testing::Values("memory", "file"));

TEST(Settings, DefaultsTypesAndDeletion) {
    auto s = Settings::InMemory();
    EXPECT_EQ(s->GetInt("missing"), 0);
    EXPECT_EQ(s->GetInt("missing", 4), 4);
    EXPECT_EQ(s->GetFloat("missing"), 0.0f);
    EXPECT_EQ(s->GetString("missing", "d"), "d");
    EXPECT_FALSE(s->HasKey("missing"));

    s->SetInt("k", 1);
    s->SetString("k", "now text"); // a write replaces the type too
    // The key now holds text, so the int read falls back to -1 and not to the former 1.
    EXPECT_EQ(s->GetInt("k", -1), -1);
    EXPECT_EQ(s->GetString("k"), "now text");

    s->DeleteKey("k");
    s->DeleteKey("never there");
    EXPECT_FALSE(s->HasKey("k"));

    s->SetInt("a", 1);
    s->SetFloat("b", 2.0f);
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    s->SetInt("a", 5);
    EXPECT_EQ(s->GetInt("a"), 5);
}

TEST(Settings, TheTestStoreCountsSavesAndCrashesLoseOnlyUnsavedWrites) {
    testing_support::MemorySettings m;
    m->SetInt("gold", 100);
    EXPECT_EQ(m.saves(), 0);
    m->Save();
    // Nothing changed since the first save, but the call is counted all the same.
    m->Save();
    EXPECT_EQ(m.saves(), 2);
    m->SetInt("gold", 150);
    m->SetInt("stars", 3);
    m.Crash();
    EXPECT_EQ(m->GetInt("gold"), 100);
    EXPECT_FALSE(m->HasKey("stars"));
    m->SetInt("stars", 3);
    // Unlike the crash above, a restart keeps the unsaved write: the same stars value that was
    // lost before is still there afterwards.
    m.Restart();
    EXPECT_EQ(m->GetInt("stars"), 3);
}

TEST(Settings, AFailedSaveIsLoggedAndRetriedByTheNextSave) {
    engine::LogCapture log;
    engine::Log::SetQuiet(true);
    auto store = std::make_shared<engine::MemorySettingsStore>();
    Settings s(store);
    s.SetInt("a", 1);
    // The pending work is a wipe followed by one write. After the failed commit both must stay
    // pending, so that the retry ends with "b" alone and does not bring "a" back.
    s.DeleteAll();
    s.SetInt("b", 2);
    store->FailNextCommits(1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "settings: save failed"), 1);
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_TRUE(store->durable().empty());
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
    EXPECT_EQ(store->durable().size(), 1u);
    EXPECT_EQ(std::get<int>(store->durable().at("b")), 2);
}

TEST(Settings, CurrentIsTheNewestOpenInAnyClosingOrder) {
    auto first = Settings::InMemory();
    auto second = Settings::InMemory();
    EXPECT_EQ(&Settings::Current(), second.get());
    // Closing the older instance must leave the newer one current. With both closed, one accessor
    // gives null and the other throws.
    first.reset();
    EXPECT_EQ(&Settings::Current(), second.get());
    second.reset();
    EXPECT_EQ(Settings::CurrentOrNull(), nullptr);
    EXPECT_THROW(Settings::Current(), std::logic_error);
}

TEST(SettingsFile, AFileThatIsNotASettingsDatabaseIsAStorageError) {
    testing_support::TempDir dir;
    std::ofstream(dir / "settings.sqlite3") << "this is not a database, just some text that fills a page";
    try {
        Settings::OpenFile(dir / "settings.sqlite3");
        FAIL() << "opened";
    } catch (const engine::StorageError& e) {
        // The message has to name the file. An exception of another type would not be caught here
        // and would fail the test.
        EXPECT_NE(std::string(e.what()).find("settings.sqlite3"), std::string::npos) << e.what();
    }
}

} // namespace
