// The language buttons in the real main menu, with the shipped texts: the options
// window opens with the mouse, and a language button changes every caption on
// screen at once, the window's own and the menu's behind it.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/ui/UILabel.h"
#include "menus/OptionsWindow.h"
#include "support/WorkshopKit.h"

namespace {

constexpr const char* kOptions = "MenuUI/MenuExtras/OptionsWindow";

class LanguageMenuTest : public testing_support::WorkshopKit {
protected:
    void TearDown() override {
        WorkshopKit::TearDown();
        engine::Localization::SetLanguage("en");
    }
    std::string Text(const std::string& path) const {
        auto* label = Get<engine::UILabel>(path);
        EXPECT_NE(label, nullptr) << path;
        return label ? label->text : "";
    }
};

TEST_F(LanguageMenuTest, LanguageButtonsChangeTheMenusTextsAtOnce) {
    const std::string captions[] = {
        "MenuUI/MenuExtras/Buttons/Options/Label", // the button behind the window
        "MenuUI/MissionPanel/Title",               // the map
        std::string(kOptions) + "/Heading",
        std::string(kOptions) + "/LanguageCaption",
        std::string(kOptions) + "/Close/Label",
    };
    const struct {
        const char* button;
        const char* code;
        const char* options; // the caption of the menu's options button
    } cases[] = {
        {"GermanButton", "de", "Optionen"},
        {"SpanishButton", "es", "Opciones"},
        {"RussinButton", "ru", "Настройки"},
        {"EnglishButton", "en", "Options"},
    };
    ASSERT_FALSE(Shown(kOptions));
    Tap("MenuUI/MenuExtras/Buttons/Options");
    ASSERT_TRUE(Shown(kOptions));
    std::vector<std::string> before;
    for (const auto& path : captions) before.push_back(Text(path));
    ASSERT_EQ(before.front(), "Options");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(std::string(kOptions) + "/" + c.button);
        EXPECT_EQ(engine::Localization::language(), c.code);
        EXPECT_EQ(engine::Settings::Current().GetString(game::OptionsWindow::CurrentLanguageKey), c.code);
        EXPECT_TRUE(Shown(kOptions)) << "the window stays open";
        EXPECT_EQ(Text(captions[0]), c.options);
        for (size_t i = 0; i < std::size(captions); ++i) {
            const std::string now = Text(captions[i]);
            EXPECT_FALSE(now.empty()) << captions[i];
            EXPECT_EQ(now != before[i], std::string(c.code) != "en") << captions[i] << ": " << now;
        }
    }
}

TEST_F(LanguageMenuTest, TheChosenLanguageIsTheOneTheMenuOpensIn) {
    Tap("MenuUI/MenuExtras/Buttons/Options");
    Tap(std::string(kOptions) + "/GermanButton");
    ASSERT_EQ(engine::Localization::language(), "de");
    Tap(std::string(kOptions) + "/Close");
    EXPECT_FALSE(Shown(kOptions));
    // Another language current as the menu opens (a tool's --language): the stored choice wins,
    // on the captions laid out before the options window woke too.
    engine::Localization::SetLanguage("en");
    Reopen();
    EXPECT_EQ(engine::Localization::language(), "de");
    EXPECT_EQ(Text("MenuUI/MenuExtras/Buttons/Options/Label"), "Optionen");
    EXPECT_EQ(Text("MenuUI/MissionPanel/Title"), "Kampagnenkarte");
}

} // namespace
