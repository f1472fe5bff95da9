#pragma once
// Groups the widgets below it: they draw in the panel's depth order (a panel
// of higher depth is wholly in front of one of lower depth, and takes input
// first), fade with its alpha, and with clipping show and take input only
// inside its clip rectangle (moved by clipOffset, as a scroll view does).
#include "engine/object/Component.h"
#include "engine/ui/UIPivot.h"
#include "engine/util/EnumNames.h"

namespace engine {

class GameObject;
class UIRoot;

enum class UIClipping { None, Clip };

template <> struct EnumNames<UIClipping> {
    static constexpr EnumName<UIClipping> values[] = {{UIClipping::None, "None"}, {UIClipping::Clip, "Clip"}};
};

class UIPanel : public Component {
public:
    float alpha = 1.0f;
    int depth = 0;
    UIClipping clipping = UIClipping::None;
    Vector2 clipCenter;              // in the panel's space
    Vector2 clipSize{100.0f, 100.0f};
    Vector2 clipOffset;              // moves the clip rectangle with scrolled content

    bool hasClipping() const { return clipping != UIClipping::None; }
    // The clip rectangle in the panel's space.
    UIRect LocalClipRect() const { return UIRect::FromCenter(clipCenter + clipOffset, clipSize); }
    // The clip rectangle in the root's space (its bounding box).
    UIRect RootClipRect() const;

    // The nearest enabled panel above `t` (itself included), or none.
    static UIPanel* Find(const Transform* t);
    // Puts the panel of `go` (the nearest above it) in front of every other panel.
    static void BringToFront(GameObject& go);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("alpha", alpha);
        v("depth", depth);
        v("clipping", clipping);
        v("clipCenter", clipCenter);
        v("clipSize", clipSize);
        v("clipOffset", clipOffset);
    }
};

} // namespace engine
