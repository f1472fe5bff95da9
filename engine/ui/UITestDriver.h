#pragma once
// Drives input without a window, for tests and tools: presses, releases and
// clicks at screen points, or at the centre of an object named by its path
// (its widget, or its box collider under a UI root, or its collider in the
// world through the main camera). Events are queued and take effect in the
// next frame's Input hook, exactly as the window's would; routing decides who
// gets them, so a widget covered by another one is not reached.
#include <string>

#include "engine/util/Math.h"

namespace engine {

class Engine;
class GameObject;

class UITestDriver {
public:
    explicit UITestDriver(Engine& engine);

    // The screen point at the centre of `go` (false when it has no widget or collider, or
    // a world object is seen by no main camera).
    bool ScreenPointOf(const GameObject& go, Vector2& out) const;
    // A screen point that no UI or world object takes, from a 20-pixel grid top-down (false when
    // every point is taken): where a tap beside everything goes.
    bool PointOnNothing(Vector2& out) const;
    // The object at an object path ("Root/Panel/Button"), active or not.
    GameObject* FindObject(const std::string& path) const;

    // By object path; false (and nothing queued) when the object or its point is not found.
    bool Press(const std::string& path, int button = 0);
    bool Release(const std::string& path, int button = 0);
    bool Click(const std::string& path, int button = 0);
    bool MoveTo(const std::string& path);

    void MoveTo(Vector2 screen);
    void PressAt(Vector2 screen, int button = 0);
    void ReleaseAt(Vector2 screen, int button = 0);
    void ClickAt(Vector2 screen, int button = 0);
    // Press at `from`, move in `steps` even steps to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 4, int button = 0);
    void Scroll(float notches);

private:
    bool PointOf(const std::string& path, Vector2& out) const;
    Engine& engine_;
};

} // namespace engine
