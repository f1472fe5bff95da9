/*
 * Language files are small JSON maps from key to text, and these tests check how they are found,
 * loaded, checked and chosen at start-up. The fixture writes its own files to a temporary folder
 * and points the static Localization at it. Because the language, the folder and the culture are
 * global state, tests set the language they need first and undo what could leak into others.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/text/Culture.h"
#include "engine/text/Localization.h"
#include "engine/text/TextStartup.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

// The log member starts capturing before the constructor body runs, so warnings from any load in
// the test can be counted.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        Log::SetQuiet(true);
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends
        // with them. The string then holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tdlang-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
        Write("en.json", R"({"hello": "Hello", "modules/DamageIncrease": "Damage", "loading/tip": "Wait [55ff55]a bit[-]"})");
        // Lacks loading/tip, which English has; the missing-key tests depend on that gap.
        Write("ru.json", R"({"hello": "Привет", "modules/DamageIncrease": "Урон"})");
        // Valid JSON with a number where a text belongs, so it fails on its content and not on its
        // syntax.
        Write("bad.json", R"({"hello": 3})");
        Localization::SetDirectory(dir);
    }
    ~LocalizationTest() override {
        // The folder is about to vanish, so the global setting goes back to the default first.
        Localization::SetDirectory(Content::DefaultRoot() + "/localisation");
        std::error_code ec;
        // The error_code form does not report a failed removal by throwing, which would end the
        // program from a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // this returns. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }

    LogCapture log;
    std::string dir;
};

} // namespace

TEST_F(LocalizationTest, TextsByKeyInTheCurrentLanguage) {
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(Localization::Get("loading/tip"), "Wait [55ff55]a bit[-]");
    ASSERT_TRUE(Localization::SetLanguage("ru"));
    EXPECT_EQ(Localization::Get("modules/DamageIncrease"), "Урон");
    EXPECT_TRUE(Localization::Exists("hello"));
    // Presence is judged by the current language alone: English has this key, Russian does not.
    EXPECT_FALSE(Localization::Exists("loading/tip"));
}

TEST_F(LocalizationTest, AMissingKeyReadsAsItselfWithOneWarning) {
    ASSERT_TRUE(Localization::SetLanguage("ru"));
    // There is no fall-back to the English text; the key itself comes back. The second identical
    // call must not add a second warning.
    EXPECT_EQ(Localization::Get("loading/tip"), "loading/tip");
    EXPECT_EQ(Localization::Get("loading/tip"), "loading/tip");
    EXPECT_EQ(log.Count(LogLevel::Warning, "loading/tip"), 1);
}

TEST_F(LocalizationTest, ABadOrMissingLanguageKeepsTheCurrentOne) {
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_FALSE(Localization::SetLanguage("de"));
    EXPECT_TRUE(log.Contains(dir + "/de.json: no such file"));
    EXPECT_FALSE(Localization::SetLanguage("bad"));
    EXPECT_TRUE(log.Contains(dir + "/bad.json: field 'hello': expected a string"));
    // A name that climbs out of the folder fails like the others and leaves English current.
    EXPECT_FALSE(Localization::SetLanguage("../en"));
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(Localization::CheckFile(dir + "/bad.json"),
              (std::vector<std::string>{dir + "/bad.json: field 'hello': expected a string"}));
    EXPECT_TRUE(Localization::CheckFile(dir + "/ru.json").empty());
}

TEST_F(LocalizationTest, MalformedFilesAndKeysEnglishLacksAreNamed) {
    // The colon is missing after the second key, which stands on the second line; the expected
    // message depends on that line break.
    Write("de.json", "{\"hello\": \"Hallo\",\n \"modules/DamageIncrease\" \"Schaden\"}");
    Write("es.json", R"({"hello": "Hola", "helo": "Hola", "modules/DamageIncreas": "Daño"})");
    ASSERT_TRUE(Localization::SetLanguage("en"));

    EXPECT_FALSE(Localization::SetLanguage("de"));
    EXPECT_TRUE(log.Contains(dir + "/de.json: malformed JSON at line 2")) << "the line of the fault";
    EXPECT_EQ(Localization::language(), "en");

    // A mistyped key is named, and the texts English knows still load.
    const std::vector<std::string> extra{dir + "/es.json: field 'helo': no such key in the English texts",
                                         dir + "/es.json: field 'modules/DamageIncreas': no such key in the English texts"};
    EXPECT_EQ(Localization::CheckFile(dir + "/es.json"), extra);
    ASSERT_TRUE(Localization::SetLanguage("es"));
    EXPECT_EQ(Localization::Get("hello"), "Hola");
    // Counted after both the check and the load, so the two together may log each unknown key only
    // once.
    for (const auto& line : extra) EXPECT_EQ(log.Count(LogLevel::Warning, line), 1) << line;

    // English itself, and a language of keys English has, are clean.
    EXPECT_TRUE(Localization::CheckFile(dir + "/en.json").empty());
    EXPECT_TRUE(Localization::CheckFile(dir + "/ru.json").empty());
}

TEST_F(LocalizationTest, ChangingTheLanguageIsAnnouncedOnce) {
    std::vector<std::string> heard;
    // The callback holds a reference to a local vector, so it has to be removed before the test
    // ends. Remove is given the same delegate as Add.
    Delegate<void(const std::string&)> on(DelegateKey{this, "heard"},
                                          [&heard](const std::string& l) { heard.push_back(l); });
    Localization::languageChanged().Add(on);
    ASSERT_TRUE(Localization::SetLanguage("en"));
    ASSERT_TRUE(Localization::SetLanguage("ru"));
    ASSERT_TRUE(Localization::SetLanguage("ru")); // the same again: no change
    EXPECT_FALSE(Localization::SetLanguage("bad"));
    Localization::languageChanged().Remove(on);
    ASSERT_TRUE(Localization::SetLanguage("en"));
    // The fixture's previous language may have been "en" already.
    ASSERT_FALSE(heard.empty());
    // If another language was current before, "en" is announced first; if not, the first
    // SetLanguage changes nothing. Dropping a leading "en" leaves one expected result: the
    // repeated "ru", the failed "bad" and the change made after Remove add no entry.
    if (heard.front() == "en") heard.erase(heard.begin());
    EXPECT_EQ(heard, (std::vector<std::string>{"ru"}));
}

TEST_F(LocalizationTest, StartLanguagesPutTheStoredOneThenTheLocalesThenEnglish) {
    // Listed in name order and without regard to whether a file reads, so "bad" is among them.
    EXPECT_EQ(Localization::AvailableLanguages(), (std::vector<std::string>{"bad", "en", "ru"}));
    // Candidates without a file are skipped, and the languages left over follow in name order.
    // With nothing stored and the locale ru_RU the order is ru, then en, then bad.
    struct Case {
        std::string stored, locale;
        std::vector<std::string> want;
    } cases[] = {
        {"ru", "en_US.UTF-8", {"ru", "en", "bad"}},
        {"", "ru_RU.UTF-8", {"ru", "en", "bad"}},
        {"", "C.UTF-8", {"en", "bad", "ru"}},
        {"zh", "nl_NL", {"en", "bad", "ru"}}, // no texts for either: English
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartLanguages(c.stored, c.locale), c.want) << c.stored << " / " << c.locale;
}

TEST_F(LocalizationTest, StartTextSetsTheCultureAndAFirstLanguageThatReads) {
    // LC_ALL outranks the other locale variables, so the outcome does not depend on the machine's
    // own settings.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(StartText("bad"), "en"); // the stored file does not read; the locale's has none
    unsetenv("LC_ALL");
    // The culture follows the locale even though the language fell back to English: numbers use
    // the German comma while texts are English.
    EXPECT_EQ(Culture::Current().decimalSeparator, ",");
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(StartText("ru"), "ru");
    EXPECT_EQ(Localization::Get("hello"), "Привет");
    // The culture is process-wide, and other tests expect the invariant one at their start.
    Culture::SetCurrent(Culture::Invariant());

    // This folder was not created, so no language can be loaded: the result is an empty name and a
    // log entry, with no exception.
    Localization::SetDirectory(dir + "/none");
    EXPECT_EQ(StartText(""), "");
    EXPECT_TRUE(log.Contains("no language file reads"));
}
