#pragma once
// Routes pointer input to objects, NGUI-camera style: the topmost UI object
// that takes input under the pointer (see UISystem), else the world object
// whose collider a ray from the main camera meets first (layers in
// worldTapMask; the UI layer 5 and the ignore-raycast layer are left out).
//   hover: OnHover(true/false) as the pointer comes and goes (no button held)
//   press: OnPress(true) to the object under the pointer
//   move:  past dragThreshold pixels the press becomes a drag: OnDragStart, then
//          OnDrag(delta) to the pressed object (and its scroll view), OnDragOver
//          and OnDragOut to the objects passed over
//   release: OnPress(false) to the pressed object; without a drag, OnClick when
//          still over it; after a drag, OnDragEnd, and OnDrop(pressed) to the object under the pointer
//   wheel: OnScroll to the object under the pointer (and its scroll view)
//   a click (no drag) that began and ended over nothing raises tappedNothing, so open
//          panels can close on a tap beside them
// Each mouse button is a pointer of its own; currentButton() tells which one an event is for.
#include <array>

#include "engine/input/InputSystem.h"
#include "engine/object/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/util/Event.h"
#include "engine/util/Math.h"

namespace engine {

class Engine;
class GameObject;
class UIRoot;

class UIInput : public EngineSystem, public InputListener {
public:
    explicit UIInput(Engine& engine);
    ~UIInput() override;

    int Order() const override { return -90; }

    // Pixels the pointer moves from its press before the press becomes a drag.
    float dragThreshold = 4.0f;
    int worldTapMask = LayerMask::DefaultRaycastLayers & ~LayerMask::Bit(5);

    // The object that input at a screen point goes to, UI first, then the world; none when nothing takes it.
    GameObject* Raycast(Vector2 screen) const;

    // A click of any button on no object, with its screen point.
    Event<Vector2> tappedNothing;
    // The input system of the running engine, or none.
    static UIInput* Current();

    // The mouse button of the event being delivered (-1 outside delivery).
    static int currentButton();
    // The object under the pointer, and the one pressed by the current button (the left one outside delivery).
    static GameObject* hoveredObject();
    static GameObject* pressedObject();
    // Whether the current button's press has become a drag.
    static bool isDragging();

    void OnInputEvent(const InputEvent& event, const InputSystem& input) override;

private:
    struct Pointer {
        bool active = false;
        Ref<GameObject> pressed;
        Ref<GameObject> over;
        Vector2 pressPosition;
        Vector2 lastSent;
        bool dragging = false;
        bool pressedNothing = false;
    };
    void Move(Vector2 position);
    void Press(int button, Vector2 position);
    void Release(int button, Vector2 position);
    void Scroll(float notches, Vector2 position);
    void UpdateHover(Vector2 position);
    // Screen pixels to the units drags of `go` are given in.
    float PixelsPerUnit(GameObject* go) const;

    Engine& engine_;
    std::array<Pointer, InputSystem::kMouseButtons> pointers_;
    Ref<GameObject> hovered_;
    int currentButton_ = -1;
};

} // namespace engine
