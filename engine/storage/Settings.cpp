/*
 * Keeps a full copy of the stored settings in memory. The constructor loads it, reads and writes
 * then touch only that copy, and dirty_ remembers which keys changed. Save turns those keys and a
 * pending clear into one commit, and forgets them only when the commit has gone through. Each
 * instance stays in a list while it lives, which is how Current finds the newest one.
 */
#include "engine/storage/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// Live instances, newest last; a stack so that any destruction order is safe.
std::vector<Settings*>& Live() {
    // Built on first use, so a Settings made during static initialisation finds it ready.
    static std::vector<Settings*> live;
    return live;
}
} // namespace

Settings::Settings(std::shared_ptr<SettingsStore> store) : store_(std::move(store)) {
    values_ = store_->Load();
    // Registered only after the load: a constructor that throws runs no destructor, so an earlier
    // entry would stay behind as a dangling pointer.
    Live().push_back(this);
}

Settings::~Settings() {
    // Changes a lock or a failing disk kept back get their last try here.
    if (HasUnsavedChanges() && !Save())
        Log::Error("settings: ", dirty_.size() + (clearPending_ ? 1 : 0), " changes could not be saved at exit to ",
                   store_->Describe());
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::unique_ptr<Settings> Settings::OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has no folder to make, and a folder that already exists is no error; in
    // both cases ec stays clear.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw StorageError("settings file " + file.string() + ": cannot make its folder: " + ec.message());
    return std::make_unique<Settings>(std::make_shared<SqliteSettingsStore>(file));
}

std::filesystem::path Settings::DamagedFileName(const std::filesystem::path& file, long long when) {
    std::time_t t = static_cast<std::time_t>(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // For "a.db" and a time of 0 this gives "a.db.damaged-19700101-000000".
    return file.string() + ".damaged-" + stamp;
}

std::unique_ptr<Settings> Settings::OpenFileOrStartFresh(const std::filesystem::path& file) {
    try {
        return OpenFile(file);
    } catch (const StorageError& e) {
        // Only damage justifies a fresh start; a locked or unreadable file may still hold good
        // settings, so its error goes on to the caller. Unwinding has destroyed the failed store
        // by now, so its connection is closed before the rename.
        if (e.failure() != StorageFailure::Damaged) throw;
        std::filesystem::path aside = DamagedFileName(file, static_cast<long long>(std::time(nullptr)));
        // rename would replace an existing file, so a second damaged file in the same second gets
        // "-2" after the stamp, the next "-3".
        for (int n = 2; std::filesystem::exists(aside); ++n)
            aside = DamagedFileName(file, static_cast<long long>(std::time(nullptr))).string() + "-" + std::to_string(n);
        if (std::rename(file.c_str(), aside.c_str()) != 0)
            throw StorageError(std::string(e.what()) + "; it cannot be moved aside: " + std::strerror(errno));
        // The journal files belong to the damaged database, not to the fresh one.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string from = file.string() + suffix;
            // The suffix follows the whole new name, as in "a.db.damaged-19700101-000000-wal",
            // because SQLite looks for a journal under its database's full name.
            if (std::filesystem::exists(from)) std::rename(from.c_str(), (aside.string() + suffix).c_str());
        }
        Log::Warning("settings: ", file.string(), " is damaged (", e.what(), "); kept as ", aside.string(),
                     ", starting with fresh settings");
        return OpenFile(file);
    }
}

std::unique_ptr<Settings> Settings::InMemory() {
    return std::make_unique<Settings>(std::make_shared<MemorySettingsStore>());
}

Settings& Settings::Current() {
    if (Live().empty()) throw std::logic_error("no settings are open");
    return *Live().back();
}

Settings* Settings::CurrentOrNull() { return Live().empty() ? nullptr : Live().back(); }

int Settings::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

std::string Settings::GetStoredText(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    if (const int* v = std::get_if<int>(&it->second)) return std::to_string(*v);
    // Only a float is left of the variant's three types. to_string writes six decimals, so 0.5
    // gives "0.500000" in the default C locale.
    return std::to_string(std::get<float>(it->second));
}

void Settings::Set(const std::string& key, SettingsValue value) {
    values_[key] = std::move(value);
    // An equal value is marked as well, so writing it again still sends a change at the next Save.
    dirty_.insert(key);
}

void Settings::SetInt(const std::string& key, int value) { Set(key, value); }
void Settings::SetFloat(const std::string& key, float value) { Set(key, value); }
void Settings::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
    // Deleting an absent key marks nothing and so gives Save no work.
    if (values_.erase(key) != 0) dirty_.insert(key);
}

void Settings::DeleteAll() {
    values_.clear();
    // Earlier marks can go because the clear removes every stored key. Keys set after this call
    // are marked anew and written after the clear, in the same commit.
    dirty_.clear();
    clearPending_ = true;
}

bool Settings::Save() {
    std::vector<SettingsChange> changes;
    changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        // dirty_ holds only names, so the value is looked up now: setting a key to 1 and then 2
        // sends one change with 2, and a key no longer in values_ becomes a deletion.
        auto it = values_.find(key);
        if (it != values_.end()) changes.push_back({key, it->second});
        else changes.push_back({key, std::nullopt});
    }
    try {
        store_->Commit(clearPending_, changes);
    } catch (const StorageError& e) {
        if (e.failure() == StorageFailure::Locked)
            Log::Error("settings: save failed: ", store_->Describe(), " is locked by another process; ",
                       changes.size(), " changes kept, retried at the next save and at exit");
        else Log::Error("settings: save failed, changes kept for the next save: ", e.what());
        return false;
    }
    dirty_.clear();
    clearPending_ = false;
    return true;
}

} // namespace engine
