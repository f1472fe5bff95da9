/*
 * Collects input events and turns them into state that can be read for one frame. The Queue
 * methods only append; Input then empties the queue and passes each event through Apply before
 * listeners hear of it, so a listener reads state that already includes the event. Held buttons
 * and keys last across frames, while edges, scroll and mouse delta are cleared at the start of
 * each Input.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine {

InputSystem::InputSystem(Engine&) {}

InputSystem& InputSystem::Current() { return Engine::Current().System<InputSystem>(); }

void InputSystem::QueueMouseMove(const Vector2& position) {
    InputEvent e;
    e.type = InputEventType::MouseMove;
    e.position = position;
    Queue(e);
}

void InputSystem::QueueMouseButton(int button, bool down, const Vector2& position) {
    InputEvent e;
    e.type = down ? InputEventType::MouseDown : InputEventType::MouseUp;
    e.button = button;
    e.position = position;
    Queue(e);
}

void InputSystem::QueueScroll(float notches) {
    InputEvent e;
    e.type = InputEventType::Scroll;
    e.scroll = notches;
    // The last applied position, so moves still waiting in the queue are not counted.
    e.position = mouse_;
    Queue(e);
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = key;
    Queue(e);
}

void InputSystem::AddListener(InputListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void InputSystem::RemoveListener(InputListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool InputSystem::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](bool b) { return b; }) ||
           std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

void InputSystem::Input() {
    down_.fill(false);
    up_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    scroll_ = 0.0f;
    mouseDelta_ = Vector2();
    // Events queued by a listener while this frame's run are for the next frame.
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) {
        Apply(e);
        // Key events change state only; listeners can read the result in OnInputFrame.
        if (e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) continue;
        // A listener may add or remove listeners from its callback. The copy keeps the iteration
        // valid, and the search of the live list skips those removed meanwhile, whose pointers may
        // dangle.
        std::vector<InputListener*> snapshot = listeners_;
        for (InputListener* l : snapshot)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnInputEvent(e, *this);
    }
    std::vector<InputListener*> snapshot = listeners_;
    for (InputListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnInputFrame(*this);
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
    case InputEventType::MouseMove:
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
        // The first pointer event gives no delta, as there is no earlier position to measure from.
        // First moves to x 10, 15 and 12 in one frame give 5 - 3 = 2.
        if (mousePresent_) mouseDelta_ += e.position - mouse_;
        mouse_ = e.position;
        mousePresent_ = true;
        if (e.type == InputEventType::MouseDown && Valid(e.button)) {
            // A repeated press while held sets no new edge. A press and release in one frame set
            // both edges, so a quick click still shows though held_ ends false.
            if (!held_[e.button]) down_[e.button] = true;
            held_[e.button] = true;
        } else if (e.type == InputEventType::MouseUp && Valid(e.button)) {
            if (held_[e.button]) up_[e.button] = true;
            held_[e.button] = false;
        }
        break;
    case InputEventType::Scroll: scroll_ += e.scroll; break;
    case InputEventType::KeyDown:
        // Count equals the size of keys_, so using it as an index would run past the end.
        if (e.key != KeyCode::None && e.key != KeyCode::Count) {
            if (!keys_[Index(e.key)]) keysDown_[Index(e.key)] = true;
            keys_[Index(e.key)] = true;
        }
        break;
    case InputEventType::KeyUp:
        if (e.key != KeyCode::None && e.key != KeyCode::Count) {
            if (keys_[Index(e.key)]) keysUp_[Index(e.key)] = true;
            keys_[Index(e.key)] = false;
        }
        break;
    }
}

} // namespace engine
