#pragma once
// Shared by sprites and textures: how the picture fills the rectangle, and
// the fill amount of progress bars and gauges (a Filled sprite shows only
// fillAmount of itself, from the left or the bottom, or the other end with
// invert, or as a pie for the radial directions).
#include "engine/ui/UIWidget.h"
#include "engine/util/EnumNames.h"

namespace engine {

enum class UISpriteType { Simple, Sliced, Filled };
enum class UIFillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <> struct EnumNames<UISpriteType> {
    static constexpr EnumName<UISpriteType> values[] = {
        {UISpriteType::Simple, "Simple"}, {UISpriteType::Sliced, "Sliced"}, {UISpriteType::Filled, "Filled"}};
};
template <> struct EnumNames<UIFillDirection> {
    static constexpr EnumName<UIFillDirection> values[] = {{UIFillDirection::Horizontal, "Horizontal"},
                                                           {UIFillDirection::Vertical, "Vertical"},
                                                           {UIFillDirection::Radial90, "Radial90"},
                                                           {UIFillDirection::Radial180, "Radial180"},
                                                           {UIFillDirection::Radial360, "Radial360"}};
};

class UIBasicSprite : public UIWidget {
public:
    UISpriteType type = UISpriteType::Simple;
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    float fillAmount = 1.0f;
    bool invert = false;

    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
    bool isFilled() const { return type == UISpriteType::Filled; }
    // The part of the local rectangle shown by a horizontal or vertical fill (all of it otherwise).
    UIRect FilledLocalRect() const;

    template <class V> void Fields(V& v) {
        UIWidget::Fields(v);
        v("type", type);
        v("fillDirection", fillDirection);
        v("fillAmount", fillAmount);
        v("invert", invert);
    }
};

} // namespace engine
