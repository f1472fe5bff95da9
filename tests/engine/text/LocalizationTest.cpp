#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        Log::SetQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "tdlang-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
        Write("en.json", R"({"hello": "Hello", "modules/DamageIncrease": "Damage", "loading/tip": "Wait [55ff55]a bit[-]"})");
        Write("ru.json", R"({"hello": "Привет", "modules/DamageIncrease": "Урон"})");
        Write("bad.json", R"({"hello": 3})");
        Localization::SetDirectory(dir);
    }
    ~LocalizationTest() override {
        Localization::SetDirectory(Content::DefaultRoot() + "/localisation");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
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
    EXPECT_FALSE(Localization::Exists("loading/tip"));
}

TEST_F(LocalizationTest, AMissingKeyReadsAsItselfWithOneWarning) {
    ASSERT_TRUE(Localization::SetLanguage("ru"));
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
    EXPECT_FALSE(Localization::SetLanguage("../en"));
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(Localization::CheckFile(dir + "/bad.json"),
              (std::vector<std::string>{dir + "/bad.json: field 'hello': expected a string"}));
    EXPECT_TRUE(Localization::CheckFile(dir + "/ru.json").empty());
}
