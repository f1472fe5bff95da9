#pragma once
// The top of a UI tree. Widgets below it are laid out in UI units (virtual
// pixels) in the root's own space: its origin is the screen's centre, y up,
// and the virtual screen of manualWidth x manualHeight is scaled uniformly to
// fit the window. The root also serves as the UI camera: it maps screen,
// viewport and world points to and from UI space.
#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

class UIRoot : public Component {
public:
    int manualWidth = 1280;
    int manualHeight = 720;

    // The first enabled root of the current engine, or none.
    static UIRoot* main();
    // The root above `t` (itself included), or none.
    static UIRoot* Find(const Transform* t);

    // Screen pixels per UI unit.
    float pixelScale() const;
    // The screen's size in UI units (at least the virtual size on the fitted axis).
    Vector2 activeSize() const;

    // Screen pixels (from the bottom-left corner) to UI units and back.
    Vector2 ScreenToUI(Vector2 screen) const;
    Vector2 UIToScreen(Vector2 ui) const;
    // A world point (of an object under this root) in UI units, and back at depth 0.
    Vector2 WorldToUI(const Vector3& world) const;
    Vector3 UIToWorld(Vector2 ui) const;
    // Viewport points: (0, 0) bottom-left, (1, 1) top-right of the screen.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("manualWidth", manualWidth);
        v("manualHeight", manualHeight);
    }

private:
    Vector2 ScreenSize() const;
};

} // namespace engine
