/*
 * Turns a JSON object into a flat table of slash-joined paths and their values. FromJson parses
 * and checks the text, then Flatten walks it recursively, filling values_ for lookup and order_
 * for file order. The typed getters read values_ and check the stored type, while NamesUnder walks
 * order_, because the map would give the names sorted.
 */
#include "engine/services/BuildSettings.h"

#include <fstream>
#include <sstream>

#include "engine/content/Content.h"

namespace engine {

BuildSettings BuildSettings::FromJson(std::string_view text, const std::string& origin) {
    // The ordered variant keeps keys as they stand in the file; order_ and NamesUnder depend on
    // that.
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw BuildSettingsError(origin + ": not JSON: " + e.what());
    }
    if (!root.is_object()) throw BuildSettingsError(origin + ": not a JSON object");
    BuildSettings out;
    out.Flatten(root, "");
    return out;
}

BuildSettings BuildSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BuildSettingsError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), file.string());
}

std::filesystem::path BuildSettings::DefaultFile() {
    return std::filesystem::path(Content::DefaultRoot()) / "config" / "services.json";
}

void BuildSettings::Flatten(const nlohmann::ordered_json& node, const std::string& path) {
    // Only objects are opened; arrays and nulls are stored whole as leaves. {"a":{"b":1}} yields
    // just "a/b", so HasKey("a") is false, and an empty object leaves no entry.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            Flatten(it.value(), path.empty() ? it.key() : path + "/" + it.key());
        return;
    }
    values_[path] = node;
    order_.push_back(path);
}

std::string BuildSettings::GetString(const std::string& path, const std::string& defaultValue) const {
    auto it = values_.find(path);
    return it != values_.end() && it->second.is_string() ? it->second.get<std::string>() : defaultValue;
}

float BuildSettings::GetFloat(const std::string& path, float defaultValue) const {
    auto it = values_.find(path);
    // Takes whole numbers too, so 3 reads as 3.0. GetInt is stricter: a value written 3.0 is not
    // an integer there and gives the default.
    return it != values_.end() && it->second.is_number() ? it->second.get<float>() : defaultValue;
}

int BuildSettings::GetInt(const std::string& path, int defaultValue) const {
    auto it = values_.find(path);
    return it != values_.end() && it->second.is_number_integer() ? it->second.get<int>() : defaultValue;
}

bool BuildSettings::GetBool(const std::string& path, bool defaultValue) const {
    auto it = values_.find(path);
    return it != values_.end() && it->second.is_boolean() ? it->second.get<bool>() : defaultValue;
}

std::vector<std::string> BuildSettings::GetStringList(const std::string& path) const {
    std::vector<std::string> out;
    auto it = values_.find(path);
    if (it == values_.end() || !it->second.is_array()) return out;
    for (const auto& v : it->second)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

std::vector<std::string> BuildSettings::NamesUnder(const std::string& path) const {
    std::vector<std::string> out;
    // The closing slash keeps "ads" from also matching "adsExtra/x".
    const std::string prefix = path + "/";
    for (const std::string& leaf : order_) {
        if (leaf.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = leaf.substr(prefix.size());
        std::string name = rest.substr(0, rest.find('/'));
        // Leaves of one object are neighbours in order_, so comparing with the last name is enough
        // to drop repeats: a/x/1, a/x/2 and a/y give x and y under "a".
        if (out.empty() || out.back() != name) out.push_back(name);
    }
    return out;
}

} // namespace engine
