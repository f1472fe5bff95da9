// Chinese and Korean in the game: every character of every shipped language
// file is drawn by the font the game would use for it (the main font or its
// fallback), and a language button of the options window in the real menu
// changes the visible texts at once. With CJK_SHOTS set to a folder, the menu
// screens are also written there as PNGs in both languages, to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/TowerBase.h"
#include "engine/object/World.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/storage/JsonRecord.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "menus/OptionsWindow.h"
#include "support/GameContent.h"
#include "support/WorkshopKit.h"

namespace {

std::string LanguageDir() { return testing_support::GameTextsDir(); }

std::string Hex(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

TEST(CjkText, EveryCharacterOfEveryLanguageHasAGlyph) {
    engine::UIFont& font = engine::UIFont::Default();
    if (!font.available()) GTEST_SKIP() << "no main font installed";
    std::vector<std::string> languages = engine::Localization::AvailableLanguages();
    for (const char* need : {"en", "zh", "ko"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), need), languages.end()) << need << " does not ship";
    const std::string previous = engine::Localization::language();
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        std::ifstream in(LanguageDir() + "/" + language + ".json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        std::string missing;
        for (uint32_t cp : font.MissingGlyphs(text)) missing += Hex(cp) + " ";
        EXPECT_EQ(missing, "") << "characters no font draws (is a fallback font installed? "
                               << engine::UIFont::FallbackPaths().front() << ")";
    }
}

// The fallback is asked only for what the main font lacks, and a character neither
// font has is reported once.
TEST(CjkText, MissingGlyphsNamesWhatNoFontDraws) {
    engine::UIFont& font = engine::UIFont::Default();
    if (!font.available()) GTEST_SKIP() << "no main font installed";
    EXPECT_TRUE(font.MissingGlyphs("Wave 1\n").empty());
    // A private-use character is in no font.
    const std::string privateUse = "\xEE\x80\x80";
    EXPECT_EQ(font.MissingGlyphs("a" + privateUse + "b" + privateUse), std::vector<uint32_t>{0xE000});
    if (!font.hasFallback()) GTEST_SKIP() << "no fallback font installed";
    EXPECT_TRUE(font.MissingGlyphs("波 웨이브 ∞").empty());
}

class CjkMenu : public testing_support::WorkshopKit {
protected:
    static constexpr const char* O = "MenuExtras/OptionsWindow";
    void TearDown() override {
        WorkshopKit::TearDown();
        engine::Localization::SetLanguage("en");
    }
    std::string LabelText(const std::string& path) {
        auto* label = Get<engine::UILabel>(path);
        return label ? label->text : "<no label at " + path + ">";
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("CJK_SHOTS")) {
            EXPECT_TRUE(engine::SdlRenderBackend::SaveScreenshot(engine, std::string(dir) + "/" + name + ".png")) << name;
        }
    }
};

TEST_F(CjkMenu, ALanguageButtonChangesTheVisibleTextsAtOnce) {
    Tap("MenuExtras/Buttons/Options");
    ASSERT_TRUE(Shown(O));
    ASSERT_EQ(LabelText(std::string(O) + "/Heading"), "Options");
    const struct {
        const char* button;
        const char* code;
        const char* heading;   // the window's own heading
        const char* workshop;  // a label of the menu behind it
    } cases[] = {
        {"KoreanButton", "ko", "설정", "작업장"},
        {"ChainiseButton", "zh", "设置", "工坊"},
        {"EnglishButton", "en", "Options", "Workshop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(driver.Click(std::string(O) + "/" + c.button));
        Step(2);
        EXPECT_EQ(engine::Localization::language(), c.code);
        EXPECT_EQ(engine::Settings::Current().GetString(game::OptionsWindow::CurrentLanguageKey), c.code);
        EXPECT_TRUE(Shown(std::string(O) + "/Heading"));
        EXPECT_EQ(LabelText(std::string(O) + "/Heading"), c.heading);
        EXPECT_EQ(LabelText("MenuExtras/Buttons/Options/Label"), c.heading);
        EXPECT_EQ(LabelText("MenuUI/WorkshopButton/Label"), c.workshop);
    }
}

// Not a check: the screens in both languages, for the eye (CJK_SHOTS=folder).
TEST_F(CjkMenu, ScreensInChineseAndKorean) {
    if (!std::getenv("CJK_SHOTS")) GTEST_SKIP() << "CJK_SHOTS not set";
    for (const char* language : {"zh", "ko"}) {
        SCOPED_TRACE(language);
        const std::string l = language;
        Tap("MenuExtras/Buttons/Options");
        Tap(std::string(O) + "/" + (l == "zh" ? "ChainiseButton" : "KoreanButton"));
        Shot(l + "_options");
        Tap(std::string(O) + "/Close");
        Shot(l + "_menu");
        Tap("MenuUI/MissionPanel/Pack1/Node1");
        Shot(l + "_mission");
        Reopen();
        Tap("MenuUI/WorkshopButton");
        Shot(l + "_workshop");
        Tap("MenuUI/Workshop/List/Row0");
        Shot(l + "_prototype");
        Reopen();
        game::Messenger<std::string>::Broadcast(game::GameEvents::OpenModule, std::string("AOEStunOnKill"), kQuiet);
        Tap("MenuUI/WorkshopButton");
        Tap("MenuUI/Workshop/List/Shop");
        Tap("MenuUI/Workshop/Shop/Grid/AOEStunOnKill");
        Shot(l + "_shop");
        Reopen();
        Tap("MenuExtras/Buttons/Skills");
        Shot(l + "_skills");
        Reopen();
    }
    // A battle: the build panel over a spot, then the tower panel of the tower built there.
    for (const char* language : {"zh", "ko"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "Level1"));
        StepSeconds(1.0f);
        Shot(std::string(language) + "_battle");
        ASSERT_TRUE(driver.Click("DropAreas/Spot1"));
        StepSeconds(0.5f);
        Shot(std::string(language) + "_build");
        ASSERT_TRUE(driver.Click("BuildPanel/TowersPack/Card0"));
        StepSeconds(2.5f);
        game::TowerBase* tower = engine::FindObjectOfType<game::TowerBase>();
        ASSERT_NE(tower, nullptr);
        ASSERT_TRUE(driver.Click(tower->gameObject()->HierarchyPath()));
        StepSeconds(0.5f);
        Shot(std::string(language) + "_tower");
    }
}

} // namespace
