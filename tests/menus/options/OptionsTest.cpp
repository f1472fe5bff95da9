// The options window's languages (first start, stored choice, buttons, texts
// changing at once), the sound switch, the rating dialog's answers, and the
// options kept across a restart in a real settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UILocalize.h"
#include "engine/ui/UISprite.h"
#include "menus/OptionsWindow.h"
#include "menus/SoundController.h"
#include "menus/VoteScript.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace game;
using engine::SystemLanguage;

namespace {

// Runs the options window, the sound switch and the rating dialog as components on bare objects,
// calling their public methods and reading the outcome from settings, Localization, sprites and
// the fake phone. OptionsTest points the shared Localization at a temporary folder of tiny text
// files and puts it back afterwards; VoteTest builds a dialog with five stars and opens it by
// broadcast. Where a component needs its parts when it wakes, the object is kept inactive until
// they are attached. The last test swaps in a settings file to imitate two runs of the game.
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class OptionsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // Localization is shared by the whole process, so its folder and language are remembered
        // before anything changes them.
        previousDir = engine::Localization::directory();
        previousLanguage = engine::Localization::language();
        // One small text file per language the buttons offer.
        for (const char* code : {"en", "ru", "zh", "es", "ko", "de"}) {
            // Each file's one text names its own language, so a label shows which file it came
            // from. The unnamed stream closes at the end of the statement, so the file is complete
            // before it is read.
            std::ofstream(texts / (std::string(code) + ".json")) << "{\"title\": \"title-" << code << "\"}";
        }
        // The folder is set before the language, so that "en" is taken from the files just
        // written.
        engine::Localization::SetDirectory(texts.path().string());
        engine::Localization::SetLanguage("en");
    }
    void TearDown() override {
        engine::Localization::SetDirectory(previousDir);
        // An empty name means no language was set before the test, so there is none to go back to.
        if (!previousLanguage.empty()) engine::Localization::SetLanguage(previousLanguage);
    }
    // The window picks its language while the component is being added, without a Step. The stored
    // choice and the phone's language must therefore be set before this call.
    OptionsWindow* MakeOptions() {
        auto* go = Make("Options");
        return go->AddComponent<OptionsWindow>();
    }

    testing_support::TempDir texts;
    std::string previousDir, previousLanguage;
};

TEST_F(OptionsTest, FirstStartTakesThePhonesLanguage) {
    const struct {
        SystemLanguage phone;
        const char* code;
    } cases[] = {
        {SystemLanguage::Dutch, "en"}, // no Dutch texts: English, not German
        {SystemLanguage::German, "de"},
        {SystemLanguage::Korean, "en"}, // Korean only by its button
        {SystemLanguage::Chinese, "zh"},
        {SystemLanguage::ChineseSimplified, "zh"},
        {SystemLanguage::ChineseTraditional, "zh"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Spanish, "es"},
        {SystemLanguage::French, "en"},
        {SystemLanguage::Unknown, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::ToName(c.phone));
        // The previous row stored its language, and a stored choice beats the phone's, so each row
        // starts from an empty store.
        settings->DeleteAll();
        // No row expects "ko", so a window that left the language alone would fail every row.
        engine::Localization::SetLanguage("ko");
        services.phone.language = c.phone;
        OptionsWindow* w = MakeOptions();
        EXPECT_FALSE(w->gameObject()->activeSelf()) << "starts hidden";
        EXPECT_EQ(settings->GetString(OptionsWindow::CurrentLanguageKey), c.code);
        EXPECT_EQ(engine::Localization::language(), c.code);
        engine::DestroyImmediate(w->gameObject());
    }
}

TEST_F(OptionsTest, StoredLanguageIsNeverOverriddenByThePhone) {
    // Store and phone name different languages, so the result shows which of them decided.
    settings->SetString(OptionsWindow::CurrentLanguageKey, "ru");
    services.phone.language = SystemLanguage::German;
    MakeOptions();
    EXPECT_EQ(settings->GetString(OptionsWindow::CurrentLanguageKey), "ru");
    EXPECT_EQ(engine::Localization::language(), "ru");
}

TEST_F(OptionsTest, LanguageButtonsChangeTheTextsAtOnce) {
    OptionsWindow* w = MakeOptions();
    auto* caption = Make("Caption");
    // The caption stays inactive until its key is set, so it wakes with the key already in place.
    caption->SetActive(false);
    auto* label = caption->AddComponent<engine::UILabel>();
    caption->AddComponent<engine::UILocalize>()->key = "title";
    caption->SetActive(true);
    Step(1);
    ASSERT_EQ(label->text, "title-en");
    // The rows run in order on one window. After "EnglishButton", the plain code "de" selects
    // German, and the two unknown names that follow must leave German in place.
    const struct {
        const char* button;
        const char* code; // expected language afterwards
    } cases[] = {
        {"RussinButton", "ru"}, {"ChainiseButton", "zh"}, {"SpanishButton", "es"}, {"KoreanButton", "ko"},
        {"GermanButton", "de"}, {"EnglishButton", "en"},  {"de", "de"},            {"OtherButton", "de"},
        {"Dutch", "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = Make(c.button);
        w->SelectLanguagePublic(button);
        EXPECT_EQ(engine::Localization::language(), c.code);
        EXPECT_EQ(settings->GetString(OptionsWindow::CurrentLanguageKey), c.code);
        // No frame is stepped after the selection, so the label must have changed within the call
        // itself.
        EXPECT_EQ(label->text, std::string("title-") + c.code);
    }
}

TEST_F(OptionsTest, ALanguageWithoutTextsKeepsTheCurrentOne) {
    std::filesystem::remove(texts / "ko.json");
    OptionsWindow* w = MakeOptions();
    // Russian is chosen first so that the kept language differs from the starting English. The
    // failed choice must change neither the language nor the stored code.
    w->SelectLanguage("ru");
    w->SelectLanguage("ko");
    EXPECT_EQ(engine::Localization::language(), "ru");
    EXPECT_EQ(settings->GetString(OptionsWindow::CurrentLanguageKey), "ru");
    EXPECT_TRUE(log.Contains("ko"));
}

TEST_F(OptionsTest, QualityButtonsTurnGreenOneAtATime) {
    OptionsWindow* w = MakeOptions();
    w->lowButton = Make("Low")->AddComponent<engine::UISprite>();
    w->mediumButton = Make("Medium")->AddComponent<engine::UISprite>();
    w->highButton = Make("High")->AddComponent<engine::UISprite>();
    const engine::Color green(0, 1, 0, 1), white(1, 1, 1, 1);
    // The sprites were attached after the window was created, so Show is the first call that can
    // colour them.
    w->Show();
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->highButton->color, green) << "no store: the default quality is High";
    w->OnLowGraphicsClick();
    EXPECT_EQ(w->lowButton->color, green);
    EXPECT_EQ(w->mediumButton->color, white);
    EXPECT_EQ(w->highButton->color, white);
    w->OnMediumGraphicsClick();
    EXPECT_EQ(w->lowButton->color, white);
    EXPECT_EQ(w->mediumButton->color, green);
    w->PolicyClick();
    w->Hide();
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(OptionsTest, SoundSwitchTurnsMusicAndSoundsTogether) {
    int configUpdates = 0;
    // The handler captures a local by reference, so it has to be removed before the test returns.
    // The checks in between are EXPECTs, which don't leave the test early and skip the removal.
    const Messenger<>::Handler counter{engine::DelegateKey{&configUpdates, "count"}, [&] { ++configUpdates; }};
    Messenger<>::AddListener(GameEvents::ConfigUpdate, counter);
    auto* go = Make("Sound");
    go->SetActive(false);
    auto* sw = go->AddComponent<SoundController>();
    sw->mySprite = Make("Icon")->AddComponent<engine::UISprite>();
    go->SetActive(true);
    EXPECT_TRUE(sw->soundOn);
    EXPECT_EQ(sw->mySprite->spriteName, "sound_on");
    sw->Click();
    // The default of 1 makes a missing key read as on, so a 0 proves that the click wrote it.
    EXPECT_EQ(settings->GetInt(AudioManager::MUSICPREFS_ENABLE, 1), 0);
    EXPECT_EQ(settings->GetInt(AudioManager::SOUNDPREFS_ENABLE, 1), 0);
    EXPECT_EQ(sw->mySprite->spriteName, "sound_off");
    EXPECT_EQ(configUpdates, 1);
    // Music and sounds stored differently: the switch follows the music.
    settings->SetInt(AudioManager::SOUNDPREFS_ENABLE, 1);
    // Music is 0 and sounds are 1 here, and one click brings both to 1. Flipping each value for
    // itself would have turned the sounds off.
    sw->Click();
    EXPECT_EQ(settings->GetInt(AudioManager::MUSICPREFS_ENABLE), 1);
    EXPECT_EQ(settings->GetInt(AudioManager::SOUNDPREFS_ENABLE), 1);
    EXPECT_EQ(sw->mySprite->spriteName, "sound_on");
    EXPECT_EQ(configUpdates, 2);
    Messenger<>::RemoveListener(GameEvents::ConfigUpdate, counter);
}

class VoteTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        auto* go = Make("Vote");
        // The dialog stays inactive until its button and stars are attached, so they are there
        // when it wakes.
        go->SetActive(false);
        vote = go->AddComponent<VoteScript>();
        auto* rate = Make("Rate");
        rateCollider = rate->AddComponent<engine::BoxCollider>();
        vote->rateButton = rate->AddComponent<engine::UISprite>();
        // The names matter, because StarClick is given a star's name. Index i holds "star_"
        // followed by i + 1, so "star_2" lights indices 0 and 1.
        for (int i = 0; i < 5; ++i) vote->uISprites.push_back(Make("star_" + std::to_string(i + 1))->AddComponent<engine::UISprite>());
        go->SetActive(true);
        Step(1);
    }
    // Opens the dialog the way the game does, by event, and runs one frame. kQuiet lets the
    // broadcast go out whether or not anything listens.
    void Raise() {
        Messenger<>::Broadcast(GameEvents::ShowVoteDialog, kQuiet);
        Step(1);
    }
    VoteScript* vote = nullptr;
    engine::BoxCollider* rateCollider = nullptr;
};

TEST_F(VoteTest, StartsHiddenAndAsksForAStarFirst) {
    EXPECT_FALSE(vote->gameObject()->activeSelf());
    Raise();
    EXPECT_TRUE(vote->gameObject()->activeSelf());
    EXPECT_EQ(vote->rateButton->spriteName, "button_inactive");
    EXPECT_FALSE(rateCollider->enabled());
    // The stars fade to grey and back without end.
    StepSeconds(1.0f);
    // The fade takes one second down to half brightness and one second back up. The tolerance
    // absorbs the extra frame from Raise and rounding to whole frames.
    EXPECT_NEAR(vote->uISprites[2]->color.r, 0.5f, 0.05f);
    StepSeconds(1.0f);
    EXPECT_NEAR(vote->uISprites[2]->color.r, 1.0f, 0.05f);
    vote->StarClick("star_2");
    // Half a second after the click a fade still running would stand between the two brightnesses,
    // so the exact colours below show that it has stopped.
    StepSeconds(0.5f);
    EXPECT_EQ(vote->CountStars, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vote->uISprites[i]->color, i < 2 ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 0.5f))
            << i;
    EXPECT_EQ(vote->rateButton->spriteName, "button_active");
    EXPECT_TRUE(rateCollider->enabled());
}

TEST_F(VoteTest, EachAnswerIsStored) {
    // 14 February is day 31 + 14 = 45 of the year, the number that Later stores.
    services.phone.localTicks = engine::TicksFromCivil(2025, 2, 14, 10); // day 45
    struct Case {
        const char* star;
        void (*answer)(VoteScript&);
        int stored;
        size_t storePages;
    };
    // Plain functions: GCC 12 with UBSan reads past a heap block when checking a member-pointer call here.
    const auto voteNow = [](VoteScript& v) { v.Vote(); };
    const auto later = [](VoteScript& v) { v.Later(); };
    const auto close = [](VoteScript& v) { v.Close(); };
    // Vote stores -1 for any rating and opens the store page from four stars up; Later stores the
    // day and Close stores -2. Those two use five stars, so the missing store page is due to the
    // answer and not to the rating.
    const Case cases[] = {
        {"star_3", voteNow, -1, 0}, {"star_4", voteNow, -1, 1}, {"star_5", voteNow, -1, 1}, {"star_1", voteNow, -1, 0},
        {"other", voteNow, -1, 0},  {"star_5", later, 45, 0}, {"star_5", close, -2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.star);
        services.phone.openedStorePages.clear();
        Raise();
        vote->StarClick(c.star);
        // The count is taken after the star click, so the increase checked below comes from the
        // answer itself.
        const int saves = settings.saves();
        c.answer(*vote);
        EXPECT_EQ(settings->GetInt(VoteScript::VoteKey), c.stored);
        EXPECT_EQ(services.phone.openedStorePages.size(), c.storePages);
        EXPECT_FALSE(vote->gameObject()->activeSelf());
        EXPECT_GT(settings.saves(), saves) << "the answer is flushed";
    }
}

// Options chosen in one run are there in the next, in a real settings file.
TEST_F(OptionsTest, OptionsAreKeptAcrossARestart) {
    testing_support::TempDir data;
    const auto file = data / "settings.sqlite3";
    {
        // The first run lives in its own block: the store is released at the closing brace, before
        // the same file is opened again.
        std::unique_ptr<engine::Settings> stored = engine::Settings::OpenFile(file);
        services.phone.language = SystemLanguage::English;
        OptionsWindow* w = MakeOptions();
        w->SelectLanguage("SpanishButton");
        auto* sw = Make("Sound")->AddComponent<SoundController>();
        sw->Click();
        auto* vote = Make("Vote")->AddComponent<VoteScript>();
        // 1 March 2025 is day 31 + 28 + 1 = 60, which the second run reads back.
        services.phone.localTicks = engine::TicksFromCivil(2025, 3, 1);
        vote->Later();
        // The components go before the store does, so none of them outlives the settings it worked
        // with.
        engine::DestroyImmediate(w->gameObject());
        engine::DestroyImmediate(sw->gameObject());
        engine::DestroyImmediate(vote->gameObject());
    }
    // Current language and phone are now English and Russian, so the Spanish expected below can
    // come from the file alone.
    engine::Localization::SetLanguage("en");
    std::unique_ptr<engine::Settings> reopened = engine::Settings::OpenFile(file);
    services.phone.language = SystemLanguage::Russian;
    MakeOptions();
    EXPECT_EQ(engine::Localization::language(), "es");
    auto* go = Make("Sound");
    go->SetActive(false);
    auto* sw = go->AddComponent<SoundController>();
    sw->mySprite = Make("Icon")->AddComponent<engine::UISprite>();
    go->SetActive(true);
    EXPECT_FALSE(sw->soundOn);
    EXPECT_EQ(sw->mySprite->spriteName, "sound_off");
    // A lost value would read as the default 1, so the 0 shows that the switch reached the file.
    EXPECT_EQ(reopened->GetInt(AudioManager::SOUNDPREFS_ENABLE, 1), 0);
    EXPECT_EQ(reopened->GetInt(VoteScript::VoteKey), 60);
}

} // namespace
