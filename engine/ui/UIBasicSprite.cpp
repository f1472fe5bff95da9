/*
 * Cuts the local rectangle to its filled share by moving one edge: a width of 200 at 0.25 keeps 50
 * units, the right-hand ones with invert; radial fills stay whole.
 */
#include "engine/ui/UIBasicSprite.h"

namespace engine {

UIRect UIBasicSprite::FilledLocalRect() const {
    UIRect r = localRect();
    if (!isFilled()) return r;
    float f = Mathf::Clamp01(fillAmount);
    if (fillDirection == UIFillDirection::Horizontal) {
        float w = r.width() * f;
        if (invert) r.xMin = r.xMax - w;
        else r.xMax = r.xMin + w;
    } else if (fillDirection == UIFillDirection::Vertical) {
        float h = r.height() * f;
        if (invert) r.yMin = r.yMax - h;
        else r.yMax = r.yMin + h;
    }
    return r;
}

} // namespace engine
