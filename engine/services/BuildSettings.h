#pragma once
// Settings supplied with the build: the identifiers the outside services know
// the game by (achievements, leaderboard, ad units, store entries, feedback
// address), read at run time from content/config/services.json. Nested
// objects are reached by paths: "gameServices/achievements/Kill100".
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class BuildSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BuildSettings {
public:
    BuildSettings() = default;
    // Raise BuildSettingsError for a missing file or text that is not a JSON object.
    static BuildSettings FromJson(std::string_view text, const std::string& origin = "build settings");
    static BuildSettings Load(const std::filesystem::path& file);
    // config/services.json of the default content folder (Content::DefaultRoot).
    static std::filesystem::path DefaultFile();

    bool HasKey(const std::string& path) const { return values_.count(path) != 0; }
    // The value at `path`, or the default when it is missing or of another type.
    std::string GetString(const std::string& path, const std::string& defaultValue = "") const;
    float GetFloat(const std::string& path, float defaultValue = 0.0f) const;
    int GetInt(const std::string& path, int defaultValue = 0) const;
    bool GetBool(const std::string& path, bool defaultValue = false) const;
    // A list of strings; entries of other types are left out.
    std::vector<std::string> GetStringList(const std::string& path) const;
    // The names directly under `path`, in file order ("gameServices/achievements" gives "Open9Basis", ...).
    std::vector<std::string> NamesUnder(const std::string& path) const;

private:
    void Flatten(const nlohmann::ordered_json& node, const std::string& path);

    std::map<std::string, nlohmann::ordered_json> values_;
    std::vector<std::string> order_; // leaf paths in file order
};

} // namespace engine
