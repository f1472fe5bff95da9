#pragma once
// The reading window of the map's side stories: a title and a scrolled text.
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"

namespace game {

class WindowStoryPanel : public engine::Component {
public:
    engine::Ref<engine::UILabel> titleLabel, messageLabel;
    engine::Ref<engine::UIScrollView> scroll;

    void Show(const std::string& title, const std::string& message);
    void Hide();
    void OnClick() { Hide(); }

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("titleLabel", titleLabel);
        v("messageLabel", messageLabel);
        v("scroll", scroll);
    }

private:
    engine::Routine ResetScroll();
    bool created_ = false;
};

} // namespace game
