#pragma once
// The localisation table: texts by key ("modules/DamageIncrease") in the current
// language, from content/localisation/<language>.json, a flat object of strings.
// Process-wide and main-thread only, like the table the game code reads.
#include <string>
#include <vector>

#include "engine/util/Event.h"

namespace engine {

class Localization {
public:
    // The folder of the language files; by default content/localisation.
    static void SetDirectory(const std::string& dir);
    static const std::string& directory();

    // Loads the language's file and makes it current. A missing or bad file logs an error and
    // keeps the current language (false).
    static bool SetLanguage(const std::string& language);
    // "" until a language is set.
    static const std::string& language();
    // Raised with the new language after SetLanguage has made another language current
    // (labels showing localised texts take them again).
    static Event<const std::string&>& languageChanged();
    // The languages with a file in the folder, sorted.
    static std::vector<std::string> AvailableLanguages();

    // The text of `key`; the key itself when the current language has none (warned once per key).
    static std::string Get(const std::string& key);
    static bool Exists(const std::string& key);

    // The problems of one language file, for the content check; a key the English file (en.json
    // beside it) lacks is one. SetLanguage warns of such keys and still loads the file.
    [[nodiscard]] static std::vector<std::string> CheckFile(const std::string& path);
};

} // namespace engine
