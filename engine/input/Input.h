#pragma once
// The current engine's input as game code reads it: mouse buttons (0 left,
// 1 right, 2 middle), the mouse position in screen pixels from the bottom-left
// corner, keys, named axes and touches. The mouse stands for one finger: while
// the left button is held (and in the frame it is released) there is one touch.
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/util/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Stationary;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // x, y in pixels; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up arrows): -1, 0 or 1;
    // "Mouse X", "Mouse Y": the mouse movement of this frame, 0.1 per pixel;
    // "Mouse ScrollWheel": 0.1 per notch scrolled this frame. An unknown name logs an error once and gives 0.
    static float GetAxis(const std::string& name);
    // The same values: no axis is smoothed here.
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }

    static int touchCount();
    // The emulated finger; an empty touch for any other index.
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }
};

} // namespace engine
