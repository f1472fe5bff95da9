#pragma once
// Raw input of one engine: mouse position and buttons, the scroll wheel and
// keys. A source (the SDL window, or the headless driver of tests) queues
// events between frames; the Input hook applies them in order at the start of
// the frame, so "went down this frame" holds for exactly one frame, and hands
// each pointer event to the listeners (the UI event router) as it is applied.
// Positions are screen pixels from the bottom-left corner, as cameras take them.
#include <array>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/loop/EngineSystem.h"
#include "engine/util/Math.h"

namespace engine {

class Engine;

enum class InputEventType { MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp };

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    Vector2 position;  // pointer events
    int button = 0;    // 0 left, 1 right, 2 middle
    float scroll = 0;  // notches, positive away from the user
    KeyCode key = KeyCode::None;
};

class InputSystem;

// Told of every pointer event as the Input hook applies it, and once after the frame's events.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnInputEvent(const InputEvent& event, const InputSystem& input) = 0;
    virtual void OnInputFrame(const InputSystem& /*input*/) {}
};

class InputSystem : public EngineSystem {
public:
    static constexpr int kMouseButtons = 3;

    explicit InputSystem(Engine& engine);
    static InputSystem& Current();

    // Before the UI router and everything else in the Input hook.
    int Order() const override { return -100; }
    void Input() override;

    void Queue(const InputEvent& event) { queue_.push_back(event); }
    void QueueMouseMove(const Vector2& position);
    void QueueMouseButton(int button, bool down, const Vector2& position);
    void QueueScroll(float notches);
    void QueueKey(KeyCode key, bool down);
    bool HasQueuedEvents() const { return !queue_.empty(); }

    void AddListener(InputListener* listener);
    void RemoveListener(InputListener* listener);

    // --- state of this frame
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    // Whether a pointer event has ever arrived (the mouse is somewhere on the screen).
    bool mousePresent() const { return mousePresent_; }
    bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
    float scrollDelta() const { return scroll_; }
    bool GetKey(KeyCode key) const { return keys_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return keysUp_[Index(key)]; }
    bool anyKey() const;

private:
    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    void Apply(const InputEvent& event);

    std::vector<InputEvent> queue_;
    std::vector<InputListener*> listeners_;
    Vector2 mouse_;
    Vector2 mouseDelta_;
    bool mousePresent_ = false;
    std::array<bool, kMouseButtons> held_{}, down_{}, up_{};
    float scroll_ = 0.0f;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> keys_{}, keysDown_{}, keysUp_{};
};

} // namespace engine
