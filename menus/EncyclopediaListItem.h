#pragma once
// One row of the encyclopedia's article list: its title, an unread marker and
// a selection highlight; a tap opens its article.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UILabel.h"

namespace engine {
class GameObject;
}

namespace game {

class EncyclopediaListItem : public engine::Component, public engine::IUIEventHandler {
public:
    using Action = std::function<void(const std::string&)>;

    engine::Ref<engine::GameObject> notice;
    engine::Ref<engine::GameObject> selector;
    engine::Ref<engine::UILabel> title;
    std::string key;
    Action action;

    void Init(const std::string& itemName, const std::string& key, Action action, bool isnew);
    // Selecting or not, the row counts as read from now on.
    void Select(bool select);
    // The row's tap.
    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("notice", notice);
        v("selector", selector);
        v("title", title);
        v("key", key);
    }
};

} // namespace game
