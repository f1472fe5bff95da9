/*
 * Queues pointer, key and wheel input through a test driver and checks which UI objects hear which
 * events, and in what order. A call on the driver or on the input system only queues; the next
 * Step delivers it, so expectations follow a Step and several queued actions may land in one
 * frame. Recorder components log what their objects hear, while the static input state is read
 * beside them. Pointer position and hover carry over from one part of a test to the next, which is
 * why the event logs are cleared between parts and some expected lists have no hover.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "UIFixture.h"

using namespace engine;
using ui_test::Recorder;

namespace {

class InputRouting : public ui_test::UIFixture {
protected:
    // Puts a 100 x 100 sprite directly under the root and returns its Recorder; the sprite's
    // object is reached through the recorder's gameObject().
    Recorder* Target(const std::string& name, float x, float y) {
        UISprite* s = Sprite(name, &rootObject->transform(), x, y, 100, 100);
        return s->gameObject()->AddComponent<Recorder>();
    }
};

TEST_F(InputRouting, AClickByObjectPathReachesTheHandler) {
    GameObject* menu = Make("Menu", &rootObject->transform());
    UISprite* s = Sprite("Play", &menu->transform(), 200, -100, 120, 50);
    auto* rec = s->gameObject()->AddComponent<Recorder>();
    auto* other = Target("Other", -300, 0);

    ASSERT_TRUE(driver.Click("UI/Menu/Play"));
    EXPECT_TRUE(rec->events.empty()); // queued: delivered in the next frame's input phase
    Step();
    // Hover comes first because the pointer was not over Play before. It stays there afterwards,
    // so the next lists start at "press".
    EXPECT_EQ(rec->events, (std::vector<std::string>{"hover", "press", "release", "click"}));
    EXPECT_EQ(rec->lastButton, 0);
    EXPECT_TRUE(other->events.empty());

    // Press and release in separate frames; the input state follows.
    rec->events.clear();
    driver.Press("Menu/Play");
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press"}));
    // Nothing is queued for this frame: the down flag lasts for one frame, the held state until
    // the release.
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    driver.Release("Menu/Play");
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press", "release", "click"}));
    // The ended touch can still be read in the frame of its release and is gone one frame later.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Released elsewhere: the press became a drag and ends, no click.
    rec->events.clear();
    driver.Press("Menu/Play");
    // Play covers x 140 to 260, so (500, 300) is well off it. Both actions arrive in one Step, and
    // the release still goes to the pressed object.
    driver.ReleaseAt(At(500, 300));
    Step();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"press", "dragstart", "release", "dragend", "unhover"}));

    // The right button is a pointer of its own and says so.
    rec->events.clear();
    driver.Click("Menu/Play", 1);
    Step();
    // Counted instead of comparing the whole list, because the pointer had left Play and comes
    // back with this click.
    EXPECT_EQ(rec->Count("click"), 1);
    EXPECT_EQ(rec->lastButton, 1);

    EXPECT_FALSE(driver.Click("Menu/Missing"));
}

TEST_F(InputRouting, DragsMoveThePressedObjectAndDropOnTheOneBelow) {
    auto* a = Target("A", -200, 0);
    auto* b = Target("B", 200, 0);
    // Press, moves and release are all handled in the single Step below.
    driver.Drag(At(-200, 0), At(200, 0), 8);
    Step();
    EXPECT_EQ(a->Count("dragstart"), 1);
    EXPECT_EQ(a->Count("dragend"), 1);
    EXPECT_EQ(a->Count("click"), 0);
    // All of the movement arrives, in UI units.
    EXPECT_NEAR(a->dragged.x, 400.0f, 1e-3f);
    EXPECT_NEAR(a->dragged.y, 0.0f, 1e-3f);
    EXPECT_EQ(b->Count("drop"), 1);
    // The drop hands B the object that was dragged, not B itself.
    EXPECT_EQ(b->dropped, a->gameObject());
    EXPECT_EQ(b->Count("press"), 0);

    // A move shorter than the threshold is still a click.
    a->events.clear();
    driver.PressAt(At(-200, 0));
    driver.MoveTo(At(-198, 1));
    driver.ReleaseAt(At(-198, 1));
    Step();
    EXPECT_EQ(a->Count("click"), 1);
    EXPECT_EQ(a->Count("dragstart"), 0);

    // UI drags are in UI units: on a screen twice as large, 400 pixels are 200 units.
    Screen::SetResolution(2560, 1440);
    // The recorder sums its deltas and still holds the 400 from the first drag.
    a->dragged = {};
    // At() converts with the current resolution, so it has to be called after the change: 200
    // units now span 400 pixels.
    driver.Drag(At(-200, 0), At(0, 0), 4);
    Step();
    EXPECT_NEAR(a->dragged.x, 200.0f, 1e-3f);
}

TEST_F(InputRouting, HoverFollowsThePointer) {
    auto* a = Target("A", -200, 0);
    auto* b = Target("B", 200, 0);
    driver.MoveTo(At(-200, 0));
    Step();
    EXPECT_EQ(UIInput::hoveredObject(), a->gameObject());
    driver.MoveTo(At(200, 0));
    Step();
    EXPECT_EQ(a->events, (std::vector<std::string>{"hover", "unhover"}));
    EXPECT_EQ(b->events, (std::vector<std::string>{"hover"}));
    // Both targets end at y 50, so this point is over neither.
    driver.MoveTo(At(0, 300));
    Step();
    EXPECT_EQ(UIInput::hoveredObject(), nullptr);
}

TEST_F(InputRouting, AxesKeysAndWheel) {
    InputSystem& in = engine.System<InputSystem>();
    in.QueueKey(KeyCode::D, true);
    in.QueueKey(KeyCode::UpArrow, true);
    Step();
    // A held key gives the full value in its first frame, with no ramp.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    in.QueueKey(KeyCode::A, true);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f); // both ways at once
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    in.QueueKey(KeyCode::D, false);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));

    // Sets a known starting point, so that the next move is exactly (30, -10) pixels; at 0.1 a
    // pixel that reads 3 and -1.
    driver.MoveTo(Vector2(100, 100));
    Step();
    driver.MoveTo(Vector2(130, 90));
    driver.Scroll(2.0f);
    Step();
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 90, 0));
    // With no new input the wheel and mouse movement fall back to zero; they are amounts per
    // frame.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // An unknown axis reads as zero, and asking twice logs the error once.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "no axis named 'Jump'"), 1);
}

} // namespace

// Panels beside the map close on a tap on nothing; any other tap must not look like one.
TEST_F(InputRouting, OnlyAClickThatBeginsAndEndsOnNothingIsATapOnNothing) {
    auto* a = Target("A", -200, 0);
    std::vector<Vector2> taps;
    UIInput& input = engine.System<UIInput>();
    const auto record = [&](Vector2 at) { taps.push_back(at); };
    input.tappedNothing.Add({engine::DelegateKey(nullptr, "record"), record});

    const Vector2 empty = At(300, 200);
    struct Case {
        const char* what;
        std::function<void()> act;
        size_t taps;
    };
    const Case cases[] = {
        {"a click on nothing", [&] { driver.ClickAt(empty); }, 1},
        {"the right button on nothing", [&] { driver.ClickAt(empty, 1); }, 1},
        {"a click on an object", [&] { driver.Click("UI/A"); }, 0},
        {"pressed on an object, released on nothing", [&] { driver.PressAt(At(-200, 0)); driver.ReleaseAt(empty); }, 0},
        {"pressed on nothing, released on an object", [&] { driver.PressAt(empty); driver.ReleaseAt(At(-200, 0)); }, 0},
        {"a drag over nothing", [&] { driver.Drag(empty, At(300, -200), 4); }, 0},
        // the pressed object goes away under the pointer: the tap was meant for it
        {"pressed on an object that then went away",
         [&] {
             // The press must be delivered while A is still active. Without this Step both actions
             // would find nothing under the pointer and count as a tap on nothing.
             driver.PressAt(At(-200, 0));
             Step();
             a->gameObject()->SetActive(false);
             driver.ReleaseAt(At(-200, 0));
         },
         0},
    };
    for (const Case& c : cases) {
        taps.clear();
        c.act();
        Step();
        EXPECT_EQ(taps.size(), c.taps) << c.what;
    }
    // The last case left A inactive; it is brought back so that the final tap is made with A in
    // the scene.
    a->gameObject()->SetActive(true);
    taps.clear();
    driver.ClickAt(empty);
    Step();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0].x, empty.x, 1e-3f);
    EXPECT_NEAR(taps[0].y, empty.y, 1e-3f);
    // The one click is from the "a click on an object" case; the presses that began or ended
    // elsewhere added none.
    EXPECT_EQ(a->Count("click"), 1);
    // The handler refers to the local taps vector, so it is removed before that vector goes away.
    input.tappedNothing.Clear();
}
