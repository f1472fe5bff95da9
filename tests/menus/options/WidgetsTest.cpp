// The game's button (sound, press scale, refused clicks) through the UI's own
// input routing, and the countdown label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIFixture.h"
#include "menus/ComingSoonScript.h"
#include "menus/SimpleButton.h"

using namespace game;

namespace {

// Sends presses and clicks through the UI driver to a button, while the fixture counts handler
// calls and records each broadcast sound with its volume. Every input is followed by a frame
// before the result is read. The countdown label is tested apart from that, first with times
// passed in directly and then against the fake phone clock, which the test moves by hand.
class SimpleButtonTest : public ui_test::UIFixture {
protected:
    void SetUp() override {
        sprite = Sprite("Button", &rootObject->transform(), 0, 0, 200, 80);
        sprite->color = engine::Color(0.2f, 0.4f, 0.6f, 1);
        button = sprite->gameObject()->AddComponent<SimpleButton>();
        button->onClick.Add({engine::DelegateKey{this, "click"}, [this] { ++clicks; }});
        Messenger<std::string, float>::AddListener(
            GameEvents::PlaySound, {engine::DelegateKey{this, "sound"}, [this](std::string n, float v) {
                                        sounds.push_back(n);
                                        volumes.push_back(v);
                                    }});
        Step(1);
    }
    void TearDown() override {
        // A listener is identified by its key, here the fixture and "sound", so an empty handler
        // with the same key removes the one from SetUp. Left in place, it would point at a
        // destroyed fixture.
        Messenger<std::string, float>::RemoveListener(GameEvents::PlaySound,
                                                      {engine::DelegateKey{this, "sound"}, [](std::string, float) {}});
    }
    float Scale() const { return sprite->gameObject()->transform().localScale().x; }

    engine::UISprite* sprite = nullptr;
    SimpleButton* button = nullptr;
    int clicks = 0;
    std::vector<std::string> sounds;
    std::vector<float> volumes;
};

TEST_F(SimpleButtonTest, ClickRunsItsHandlersThenPlaysItsSound) {
    driver.Click("UI/Button");
    Step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"button"});
    EXPECT_EQ(volumes, std::vector<float>{0.2f});
    // The name is changed between two clicks on the same button, so it has to be read at the time
    // of the click.
    button->sounName = "buy_upgrade";
    driver.Click("UI/Button");
    Step(1);
    EXPECT_EQ(sounds.back(), "buy_upgrade");
}

TEST_F(SimpleButtonTest, RightAndMiddleClicksRunNothing) {
    // The second argument is the mouse button: 1 for right, 2 for middle.
    driver.Click("UI/Button", 1);
    Step(1);
    driver.Click("UI/Button", 2);
    Step(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(SimpleButtonTest, PressShrinksWithoutChangingColour) {
    const engine::Color before = sprite->color;
    driver.Press("UI/Button");
    Step(1);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_EQ(sprite->color, before);
    driver.Release("UI/Button");
    Step(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(sprite->color, before);
    // Turned off while the button is released and back at full scale, so the next press starts
    // from 1.0 and must stay there.
    button->needToScaleOnClick = false;
    driver.Press("UI/Button");
    Step(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    driver.Release("UI/Button");
    Step(1);
}

TEST_F(SimpleButtonTest, DisabledButtonKeepsItsScaleAndRunsNothing) {
    auto* collider = sprite->gameObject()->AddComponent<engine::BoxCollider>();
    // As large as the sprite, so the collider covers the same area when the enabled button is
    // clicked at the end.
    collider->size = {200, 80, 1};
    button->SetIsEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(collider->enabled());
    driver.Press("UI/Button");
    Step(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    driver.Release("UI/Button");
    Step(1);
    // Calling OnClick directly bypasses the collider, so the button itself has to refuse the
    // click.
    button->OnClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sounds.empty());
    button->SetIsEnabled(true);
    EXPECT_TRUE(collider->enabled());
    driver.Click("UI/Button");
    Step(1);
    EXPECT_EQ(clicks, 1);
}

class ComingSoonTest : public testing_support::EngineFixture {};

TEST_F(ComingSoonTest, CountsDownToTheDateAndPastIt) {
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    auto* go = Make("Soon");
    auto* soon = go->AddComponent<ComingSoonScript>();
    soon->label = Make("Label")->AddComponent<engine::UILabel>();
    soon->day = 1;
    soon->month = 1;
    soon->year = 2024;
    // From 30 December 21:58:57 one day leads to the 31st at the same time, and 2h 1m 3s more to
    // midnight. Past the date each part carries its own minus sign.
    const struct {
        int64_t now;
        const char* text;
    } cases[] = {
        {engine::TicksFromCivil(2023, 12, 30, 21, 58, 57), "Coming soon\n1d 2h 1m 3s"},
        {engine::TicksFromCivil(2023, 12, 31, 23, 59, 59), "Coming soon\n0d 0h 0m 1s"},
        {engine::TicksFromCivil(2024, 1, 1), "Coming soon\n0d 0h 0m 0s"},
        {engine::TicksFromCivil(2024, 1, 2, 1, 2, 3), "Coming soon\n-1d -1h -2m -3s"},
    };
    for (const auto& c : cases) EXPECT_EQ(soon->CountdownText(c.now), c.text);

    services.phone.localTicks = engine::TicksFromCivil(2023, 12, 31, 23, 59, 50);
    soon->Hide();
    EXPECT_FALSE(go->activeSelf());
    soon->Show();
    Step(1);
    EXPECT_EQ(soon->label->text, "Coming soon\n0d 0h 0m 10s");
    // The phone clock moves apart from the frames. Three seconds on the clock turn 10s into 7s,
    // though little more than one second of frames is stepped.
    services.phone.localTicks += 3 * engine::kTicksPerSecond;
    StepSeconds(1.05f);
    EXPECT_EQ(soon->label->text, "Coming soon\n0d 0h 0m 7s");
    soon->Hide();
    // By the clock 4s are left now, so a label still at 7s shows that hiding ended the updates.
    services.phone.localTicks += 3 * engine::kTicksPerSecond;
    StepSeconds(1.05f);
    EXPECT_EQ(soon->label->text, "Coming soon\n0d 0h 0m 7s") << "stopped";
}

} // namespace
