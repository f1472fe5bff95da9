#pragma once
// Scrolls the widgets below it inside the clip rectangle of the panel on the
// same object: a drag on the scroll view or on anything below it, or the
// wheel over them, moves this object, and the panel's clipOffset moves the
// other way so that the clip rectangle stays where it is on the screen. With
// restrictWithinPanel the content cannot leave the clip rectangle's edges.
#include "engine/object/Component.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIPivot.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Event.h"

namespace engine {

class UIPanel;

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted };

template <> struct EnumNames<UIScrollMovement> {
    static constexpr EnumName<UIScrollMovement> values[] = {{UIScrollMovement::Horizontal, "Horizontal"},
                                                            {UIScrollMovement::Vertical, "Vertical"},
                                                            {UIScrollMovement::Unrestricted, "Unrestricted"}};
};

class UIScrollView : public Component, public IUIEventHandler {
public:
    UIScrollMovement movement = UIScrollMovement::Vertical;
    bool restrictWithinPanel = true;
    float scrollWheelFactor = 1.0f; // UI units per notch are 40 times this

    Event<> onDragStarted;
    Event<> onDragFinished;

    UIPanel* panel() const;
    // The widgets below this object, in its own space.
    UIRect bounds() const;
    bool isDragging() const { return dragging_; }

    // Moves the content by `delta` UI units (the clip rectangle stays on the screen).
    void MoveRelative(Vector2 delta);
    // A drag step: movement along the allowed axes, kept within the panel when asked.
    void Drag(Vector2 delta);
    void Press(bool pressed);
    void Scroll(float notches);
    // Moves the content back inside the clip rectangle (when restrictWithinPanel).
    void RestrictWithinBounds();
    // The content's top-left corner to the clip rectangle's top-left corner.
    void ResetPosition();

    template <class V> void Fields(V& v) {
        v("movement", movement);
        v("restrictWithinPanel", restrictWithinPanel);
        v("scrollWheelFactor", scrollWheelFactor);
    }

private:
    Vector2 Allowed(Vector2 delta) const;
    bool dragging_ = false;
};

} // namespace engine
