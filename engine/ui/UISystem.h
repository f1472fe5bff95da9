#pragma once
// The UI of one engine: the roots, panels and widgets that are enabled, the
// draw list a backend draws (back to front), and hit testing.
//
// An object under a root takes input when it is active and either has a
// collider, which must be enabled (switching a button's collider off lets
// taps through to what is behind), or has no collider and a component that
// handles UI events. Its hit area is its widget's rectangle, else its box
// collider's; a clipping panel above it limits the area to its clip
// rectangle. The topmost is found by panel depth, then widget depth (an object
// without a widget takes the highest depth of the widgets below it), then
// the later in the hierarchy.
#include <array>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIPivot.h"

namespace engine {

class Engine;
class GameObject;
class UIPanel;
class UIRoot;
class UIWidget;

struct UIDrawItem {
    UIWidget* widget = nullptr;
    UIRoot* root = nullptr;
    std::array<Vector2, 4> corners; // in the root's space: bottom-left, top-left, top-right, bottom-right
    bool clipped = false;           // clip holds the clip rectangle in the root's space
    UIRect clip;
    float alpha = 1.0f;             // the widget's final alpha
    int panelDepth = 0;
    int depth = 0;
};

class UISystem : public EngineSystem {
public:
    explicit UISystem(Engine& engine);
    static UISystem& Of(const Component& component);

    // Visible widgets back to front: active and enabled under an enabled root, with some alpha,
    // not wholly outside their clip rectangles.
    std::vector<UIDrawItem> CollectDrawList() const;
    // The topmost object that takes input under a screen point, or none; `root` gets its root.
    GameObject* Raycast(Vector2 screen, UIRoot** root = nullptr) const;
    // Whether `go` takes input by the rule above (its place under a root aside).
    static bool TakesInput(const GameObject& go);

    RenderList<UIRoot> roots;
    RenderList<UIPanel> panels;
    RenderList<UIWidget> widgets;

private:
    struct Walk;
    Engine& engine_;
};

} // namespace engine
