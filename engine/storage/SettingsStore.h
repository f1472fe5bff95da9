#pragma once
// Where the stored settings live between runs. Settings keeps every value in
// memory and hands the store the changes at each Save, to be made durable all
// at once.
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

using SettingsValue = std::variant<int, float, std::string>;
using SettingsMap = std::unordered_map<std::string, SettingsValue>;

struct SettingsChange {
    std::string key;
    std::optional<SettingsValue> value; // empty: the key was deleted
};

// Why a store failed: its file is not a sound settings database, another
// process holds its lock, or anything else (permissions, a full disk, ...).
enum class StorageFailure { Other, Damaged, Locked };

// A store that cannot be opened, read or written.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what, StorageFailure failure = StorageFailure::Other)
        : std::runtime_error(what), failure_(failure) {}
    StorageFailure failure() const { return failure_; }

private:
    StorageFailure failure_;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Everything stored; raises StorageError.
    virtual SettingsMap Load() = 0;
    // Makes the changes durable as one step: after a crash either all of them
    // are stored or none. With `clearFirst` every stored key goes first.
    // Raises StorageError, and then nothing has changed.
    virtual void Commit(bool clearFirst, const std::vector<SettingsChange>& changes) = 0;
    // For log lines: the file, or "memory".
    virtual std::string Describe() const = 0;
};

} // namespace engine
