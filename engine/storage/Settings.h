#pragma once
// The stored key-value settings: ints, floats and strings by key. A write is
// seen at once by later reads; Save makes the whole state durable in one
// step, and the destructor (an orderly shutdown) saves what is unsaved. A
// crash loses at most what was written since the last Save. A key read as
// another type than it holds gives the default. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/storage/SettingsStore.h"

namespace engine {

class Settings {
public:
    // Reads everything the store holds; raises StorageError.
    explicit Settings(std::shared_ptr<SettingsStore> store);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The settings file at `file`, made with its folders when missing; raises StorageError.
    static std::unique_ptr<Settings> OpenFile(const std::filesystem::path& file);
    // As OpenFile, but a file that is not a sound settings database (truncated, garbage, of another
    // shape) is renamed to "<file>.damaged-<UTC date and time>", with one warning naming both files,
    // and a fresh one is started. A lock held by another process still raises StorageError.
    static std::unique_ptr<Settings> OpenFileOrStartFresh(const std::filesystem::path& file);
    // Where OpenFileOrStartFresh keeps a damaged file made at `when` (seconds since the epoch, UTC).
    static std::filesystem::path DamagedFileName(const std::filesystem::path& file, long long when);
    // Settings over a new in-memory store (see MemorySettingsStore).
    static std::unique_ptr<Settings> InMemory();

    // The settings made last and still alive.
    static Settings& Current();
    static Settings* CurrentOrNull();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The value under `key` as text whatever its type ("" when absent): a stored record read this
    // way turns a number where a record belongs into text no record decoder takes, so the reader
    // keeps it aside as unreadable instead of a later save overwriting it unseen.
    std::string GetStoredText(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The flush: makes every change since the last Save durable at once. A
    // failure is logged and the changes stay pending for the next Save.
    bool Save();
    bool HasUnsavedChanges() const { return clearPending_ || !dirty_.empty(); }

    SettingsStore& store() { return *store_; }

private:
    void Set(const std::string& key, SettingsValue value);

    std::shared_ptr<SettingsStore> store_;
    SettingsMap values_;
    std::unordered_set<std::string> dirty_; // keys written or deleted since the last Save
    bool clearPending_ = false;             // DeleteAll since the last Save
};

} // namespace engine
