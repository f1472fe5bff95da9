/*
 * Chooses the culture and the first language at startup. StartLanguages only ranks the candidates;
 * StartText tries them in that order until Localization accepts one, so a language file that is
 * present but does not read falls through to the next. The culture is set first and stays set even
 * when no language loads.
 */
#include "engine/text/TextStartup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/text/Culture.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

std::string LocaleFromEnvironment() {
    // An empty variable counts as unset, so the next one is asked.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

} // namespace

std::vector<std::string> StartLanguages(const std::string& stored, const std::string& locale) {
    std::vector<std::string> have = Localization::AvailableLanguages();
    // Without a separator the whole locale is taken: "C" becomes "c" and drops out below unless a
    // language has that name.
    std::string language = locale.substr(0, locale.find_first_of("-_.@"));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    std::vector<std::string> out;
    for (const std::string& l : {stored, language, std::string("en")})
        if (std::find(have.begin(), have.end(), l) != have.end() && std::find(out.begin(), out.end(), l) == out.end())
            out.push_back(l);
    // The remaining languages keep the order AvailableLanguages gave them.
    for (const std::string& l : have)
        if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    return out;
}

std::string StartText(const std::string& stored) {
    Culture::SetCurrent(Culture::FromEnvironment());
    for (const std::string& language : StartLanguages(stored, LocaleFromEnvironment())) {
        if (!Localization::SetLanguage(language)) continue;
        if (!stored.empty() && stored != language)
            Log::Warning("no texts for the stored language '", stored, "'; using '", language, "'");
        return language;
    }
    Log::Error("no language file reads in '", Localization::directory(), "'");
    return "";
}

} // namespace engine
