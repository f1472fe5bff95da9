#pragma once
// The prototype list of the workshop: one row per prototype slot of the
// prototype store, refreshed whenever the store saves a slot.
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "menus/PanelView.h"
#include "menus/PrototypeItemView.h"

namespace game {

class PrototypeScene : public PanelView {
public:
    std::vector<engine::Ref<PrototypeItemView>> prototyps;
    engine::Ref<engine::UILabel> title1, title2;

    void UpdatePrototypeEvent(int index);
    void CloseButtonClick();
    // The main menu's workshop button.
    void OpenClick();

    void Show() override;
    void Hide() override;
    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("prototyps", prototyps);
        v("title1", title1);
        v("title2", title2);
    }

private:
    bool subscribed_ = false;
    bool created_ = false;
};

} // namespace game
