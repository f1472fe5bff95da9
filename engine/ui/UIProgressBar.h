#pragma once
// A value from 0 to 1 shown by its foreground widget: a Filled sprite or
// texture gets it as its fill amount, any other widget as a share of the
// width (or height) it had at the start.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Event.h"

namespace engine {

class UIWidget;

enum class UIProgressFill { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <> struct EnumNames<UIProgressFill> {
    static constexpr EnumName<UIProgressFill> values[] = {{UIProgressFill::LeftToRight, "LeftToRight"},
                                                          {UIProgressFill::RightToLeft, "RightToLeft"},
                                                          {UIProgressFill::BottomToTop, "BottomToTop"},
                                                          {UIProgressFill::TopToBottom, "TopToBottom"}};
};

class UIProgressBar : public Component {
public:
    Ref<UIWidget> foregroundWidget;
    UIProgressFill fillDirection = UIProgressFill::LeftToRight;
    int numberOfSteps = 0; // above 1: the value snaps to that many steps
    Event<> onChange;

    float value() const { return value_; }
    // Clamped (and snapped); onChange when it changes.
    void SetValue(float v);
    // Shows the value on the foreground widget.
    void ForceUpdate();

    void Start() override;

    template <class V> void Fields(V& v) {
        v("foregroundWidget", foregroundWidget);
        v("fillDirection", fillDirection);
        v("numberOfSteps", numberOfSteps);
        v("value", value_);
    }

private:
    float value_ = 1.0f;
    int fullWidth_ = -1;
    int fullHeight_ = -1;
};

} // namespace engine
