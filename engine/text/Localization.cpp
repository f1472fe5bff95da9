/*
 * Keeps one process-wide table of texts for the current language and answers lookups from it.
 * SetLanguage reads a language's JSON file into local variables, replaces the table only when the
 * whole file was good, and then raises the change event. Get falls back to the key itself.
 * CheckFile runs the same reading and comparison with the English file, but returns the problems
 * and leaves the table alone.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/Content.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ReadContext.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct Table {
    std::string directory = Content::DefaultRoot() + "/localisation";
    std::string language;
    std::unordered_map<std::string, std::string> texts;
    std::unordered_set<std::string> warned;
};

Table& State() {
    static Table table;
    return table;
}

bool ReadTexts(const std::string& path, std::unordered_map<std::string, std::string>& out,
               std::vector<std::string>& problems) {
    Json doc;
    if (!ReadJsonFile(path, doc, problems)) return false;
    if (!doc.is_object()) {
        problems.push_back(FormatProblem(path, "", "", "expected an object of texts by key"));
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_string()) {
            // The bad entry is skipped and the rest still read, so one pass reports them all; the
            // result is false all the same.
            problems.push_back(FormatProblem(path, "", it.key(), "expected a string"));
            continue;
        }
        out[it.key()] = it->get<std::string>();
    }
    // problems must be empty on entry, since anything already in it makes the result false.
    return problems.empty();
}

// Keys the English file lacks: a mistyped key would otherwise never be shown, silently.
std::vector<std::string> KeysNotInEnglish(const std::string& path,
                                          const std::unordered_map<std::string, std::string>& texts) {
    const std::filesystem::path file(path);
    const std::filesystem::path english = file.parent_path() / "en.json";
    std::vector<std::string> out;
    if (file.filename() == "en.json") return out;
    Json doc;
    std::vector<std::string> ignored; // a bad English file is reported when it is checked itself
    if (!ReadJsonFile(english.string(), doc, ignored) || !doc.is_object()) return out;
    std::vector<std::string> extra;
    for (const auto& [key, text] : texts)
        if (!doc.contains(key)) extra.push_back(key);
    // An unordered map has no fixed order; sorting makes the reports repeatable.
    std::sort(extra.begin(), extra.end());
    for (const auto& key : extra) out.push_back(FormatProblem(path, "", key, "no such key in the English texts"));
    return out;
}

} // namespace

// Loads nothing: the texts in use stay until the next SetLanguage reads from the new folder.
void Localization::SetDirectory(const std::string& dir) { State().directory = dir; }

const std::string& Localization::directory() { return State().directory; }

bool Localization::SetLanguage(const std::string& language) {
    Table& t = State();
    std::vector<std::string> problems;
    std::unordered_map<std::string, std::string> texts;
    if (!IsContentName(language)) {
        Log::Error("invalid language '", language, "'");
        return false;
    }
    const std::string path = t.directory + "/" + language + ".json";
    if (!ReadTexts(path, texts, problems)) {
        for (const auto& p : problems) Log::Error(p);
        return false;
    }
    // Still usable: every text the English file knows reads as usual.
    for (const auto& p : KeysNotInEnglish(path, texts)) Log::Warning(p);
    // Compared before the name is overwritten. Loading the current language again replaces its
    // texts but raises no event.
    const bool changed = t.language != language;
    t.language = language;
    t.texts = std::move(texts);
    t.warned.clear();
    // Raised last, so a handler that calls Get already sees the new texts.
    if (changed) languageChanged().Raise(language);
    return true;
}

const std::string& Localization::language() { return State().language; }

Event<const std::string&>& Localization::languageChanged() {
    static Event<const std::string&> event;
    return event;
}

std::vector<std::string> Localization::AvailableLanguages() {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives the end iterator, so the list comes
    // out empty and no exception is thrown for it.
    for (const auto& entry : std::filesystem::directory_iterator(State().directory, ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() == ".json" && IsContentName(p.stem().string())) out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Localization::Get(const std::string& key) {
    Table& t = State();
    auto it = t.texts.find(key);
    if (it != t.texts.end()) return it->second;
    if (t.warned.insert(key).second) Log::Warning("no text for '", key, "' in language '", t.language, "'");
    return key;
}

bool Localization::Exists(const std::string& key) { return State().texts.count(key) != 0; }

std::vector<std::string> Localization::CheckFile(const std::string& path) {
    std::vector<std::string> problems;
    std::unordered_map<std::string, std::string> texts;
    // The result is not needed: an unreadable file leaves texts empty, so the comparison adds
    // nothing, while a file with some bad entries still has its good keys compared.
    ReadTexts(path, texts, problems);
    for (auto& p : KeysNotInEnglish(path, texts)) problems.push_back(std::move(p));
    return problems;
}

} // namespace engine
