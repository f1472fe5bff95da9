#pragma once
// What a component inherits to hear UI input on its object: pointer events
// routed to the topmost object that takes input, under a UI root or, through
// a ray from the main camera, a world object with a collider. Events reach
// every handler of the object, enabled or not (a handler that must only act
// while enabled checks it); UIInput::currentButton() tells the mouse button.
#include "engine/util/Math.h"

namespace engine {

class GameObject;

class IUIEventHandler {
public:
    virtual ~IUIEventHandler() = default;
    // The pointer came over the object (true) or left it (false).
    virtual void OnHover(bool /*isOver*/) {}
    // A button went down on the object (true); the same button came up again (false), wherever.
    virtual void OnPress(bool /*isPressed*/) {}
    // Down and up on the object without a drag in between.
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    // The pressed object is dragged by `delta` UI units (world taps: screen pixels).
    virtual void OnDrag(Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}
    // While `dragged` is dragged, the pointer came over (or left) this object.
    virtual void OnDragOver(GameObject* /*dragged*/) {}
    virtual void OnDragOut(GameObject* /*dragged*/) {}
    // A drag of `dragged` ended over this object.
    virtual void OnDrop(GameObject* /*dragged*/) {}
    // The wheel turned over the object, in notches.
    virtual void OnScroll(float /*delta*/) {}
};

} // namespace engine
