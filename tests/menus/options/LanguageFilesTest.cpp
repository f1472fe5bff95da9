// Every language shipped beside the English texts: the same keys, none empty, and
// the same placeholders and markup, so a text never shows a raw "%x%" or loses
// its colour. New language files are checked as they land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/JsonFile.h"
#include "engine/text/Localization.h"
#include "support/GameContent.h"

namespace {

// Holds each translated JSON file in the text folder against en.json. ShippedLanguages lists the
// files, Differences walks the keys of both sides, and Tokens reduces a text to the parts a
// translation must keep, which Joined prints for the messages. The helpers return lists of
// problems instead of asserting, so the last test can feed them faulty JSON from memory and check
// the exact wording.
const std::string kDir = testing_support::GameTextsDir();

// Placeholders ("%x%", "{0}"), markup ("[b]", "[55ff55]", "[-]") and line breaks, sorted:
// a translation may move them, not drop, add or change them.
std::vector<std::string> Tokens(const std::string& text) {
    // The end of a token that opens at `at` with `open`, closes with `close` and holds only
    // characters `inside` accepts; npos when none opens there.
    auto end = [&text](size_t at, char open, char close, auto inside) {
        if (text[at] != open) return std::string::npos;
        size_t i = at + 1;
        while (i < text.size() && text[i] != close && inside(static_cast<unsigned char>(text[i]))) ++i;
        // "%" and "{" need at least one character inside, so "%%" and "{}" are plain text, while
        // "[]" counts as a token. The result is one past the closing character, which makes e - at
        // the token's length.
        return i < text.size() && text[i] == close && i > at + (open == '[' ? 0 : 1) ? i + 1 : std::string::npos;
    };
    const auto name = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    const auto markup = [](unsigned char c) { return !std::isspace(c); };
    std::vector<std::string> out;
    // The header has no increment: the body moves on by a whole token or by one character. A token
    // is consumed with its closing "%", so that sign can't open another one.
    for (size_t at = 0; at < text.size();) {
        size_t e = std::string::npos;
        if (text[at] == '\n') e = at + 1;
        if (e == std::string::npos) e = end(at, '%', '%', name);
        if (e == std::string::npos) e = end(at, '{', '}', digit);
        if (e == std::string::npos) e = end(at, '[', ']', markup);
        if (e == std::string::npos) {
            // Stepping by one after a stray opener still finds what follows: in "100% %x%" the
            // first "%" fails at the space and "%x%" is found later.
            ++at;
            continue;
        }
        out.push_back(text.substr(at, e - at));
        at = e;
    }
    // Sorting drops the order but keeps duplicates, so a placeholder used twice in English has to
    // appear twice in the translation.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + (s == "\n" ? std::string("\\n") : s);
    return "{" + out + "}";
}

// The differences of one language file from English, one line each.
std::vector<std::string> Differences(const engine::Json& english, const engine::Json& other) {
    std::vector<std::string> out;
    for (auto it = english.begin(); it != english.end(); ++it) {
        const std::string& key = it.key();
        if (!other.contains(key)) {
            out.push_back(key + ": missing");
            continue;
        }
        if (!other[key].is_string()) {
            out.push_back(key + ": not a text");
            continue;
        }
        const std::string text = other[key].get<std::string>();
        // An empty text still goes through the token comparison. A lone line break for "One\nTwo"
        // is reported as empty and nothing more, because its tokens match.
        if (text.find_first_not_of(" \t\n") == std::string::npos) out.push_back(key + ": empty");
        const auto want = Tokens(it->get<std::string>()), got = Tokens(text);
        if (want != got) out.push_back(key + ": placeholders and markup " + Joined(got) + ", English has " + Joined(want));
    }
    // The second pass runs the other way and finds keys English lacks, so these messages come
    // last.
    for (auto it = other.begin(); it != other.end(); ++it)
        if (!english.contains(it.key())) out.push_back(it.key() + ": not an English key");
    return out;
}

std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(kDir))
        if (entry.path().extension() == ".json" && entry.path().stem() != "en") out.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order; sorting keeps the order of the failures stable.
    std::sort(out.begin(), out.end());
    return out;
}

// Without this test an empty folder would go unnoticed, since the loop in the next test would
// simply not run.
TEST(LanguageFiles, TheOptionsLanguagesAreShipped) {
    const auto shipped = ShippedLanguages();
    for (const char* code : {"de", "es", "ru"})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), code), shipped.end()) << code;
}

TEST(LanguageFiles, EveryLanguageMatchesTheEnglishKeysPlaceholdersAndMarkup) {
    std::vector<std::string> problems;
    engine::Json english;
    ASSERT_TRUE(engine::ReadJsonFile(kDir + "/en.json", english, problems)) << problems.front();
    ASSERT_TRUE(english.is_object());
    // A floor on the number of keys, so that a nearly empty English file can't make the comparison
    // pass trivially.
    ASSERT_GT(english.size(), 300u);
    for (const std::string& code : ShippedLanguages()) {
        SCOPED_TRACE(code);
        const std::string path = kDir + "/" + code + ".json";
        engine::Json other;
        ASSERT_TRUE(engine::ReadJsonFile(path, other, problems)) << problems.front();
        ASSERT_TRUE(other.is_object());
        EXPECT_EQ(Differences(english, other), std::vector<std::string>{});
        // What the content check and the loader say agrees.
        EXPECT_EQ(engine::Localization::CheckFile(path), std::vector<std::string>{});
    }
}

TEST(LanguageFiles, TheCheckCatchesEachKindOfFault) {
    // In these raw strings "\n" is a JSON escape, which the parser turns into a real line break.
    const engine::Json english = engine::Json::parse(R"({"a": "Damage: %x%", "b": "[b]Wave[/b] {0}", "c": "One\nTwo", "d": "Ok"})");
    const engine::Json good = engine::Json::parse(R"({"a": "%x% Schaden", "b": "{0} [b]Welle[/b]", "c": "Eins\nZwei", "d": "Gut"})");
    EXPECT_EQ(Differences(english, good), std::vector<std::string>{});
    const engine::Json bad = engine::Json::parse(R"({"a": "Schaden: %y%", "b": "[b]Welle {0}", "c": "Eins Zwei", "d": " ", "e": "?"})");
    EXPECT_EQ(Differences(english, bad), (std::vector<std::string>{
                                             "a: placeholders and markup {%y%}, English has {%x%}",
                                             "b: placeholders and markup {[b] {0}}, English has {[/b] [b] {0}}",
                                             "c: placeholders and markup {}, English has {\\n}",
                                             "d: empty",
                                             "e: not an English key",
                                         }));
    EXPECT_EQ(Differences(english, engine::Json::parse(R"({"a": "%x%", "b": 3, "c": "\n"})")),
              (std::vector<std::string>{"b: not a text", "c: empty", "d: missing"}));
}

} // namespace
