#pragma once
// A text bubble: one shows at a time (current()). SetText shows the text in
// the label, sizes the background around it (the label's printed size plus the
// background sprite's borders) and places the bubble at the pointer, inside
// the screen; an empty text hides it. The widgets below fade in and out at
// appearSpeed per second of real time.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace engine {

class GameObject;
class UILabel;
class UIRoot;
class UISprite;
class UIWidget;

class UITooltip : public Component {
public:
    Ref<UILabel> text;
    Ref<UISprite> background;
    Ref<GameObject> tooltipRoot;
    Ref<UIRoot> uiCamera;
    float appearSpeed = 10.0f;

    // Kept for the bubble's placement: the widgets below, and the last position and size.
    std::vector<Ref<UIWidget>> widgets;
    Vector3 pos;
    Vector3 size;

    // The bubble being shown, or none.
    static UITooltip* current();
    static void ClearCurrent();
    // Shows (or, with an empty text, hides) the text in the scene's bubble.
    static void Show(const std::string& text);
    static void Hide() { Show(""); }
    static bool isVisible();

    virtual void SetText(const std::string& tooltipText);
    float targetAlpha() const { return target_; }
    float currentAlpha() const { return current_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("background", background);
        v("tooltipRoot", tooltipRoot);
        v("appearSpeed", appearSpeed);
    }

protected:
    void SetAlpha(float a);
    void CollectWidgets();

private:
    float target_ = 0.0f;
    float current_ = 0.0f;
};

} // namespace engine
