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
    // Settings over a new in-memory store (see MemorySettingsStore).
    static std::unique_ptr<Settings> InMemory();

    // The settings made last and still alive.
    static Settings& Current();
    static Settings* CurrentOrNull();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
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
