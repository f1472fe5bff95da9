#include "menus/EncyclopediaListItem.h"

#include "engine/object/GameObject.h"

namespace game {

void EncyclopediaListItem::Init(const std::string& itemName, const std::string& key_, Action action_, bool isnew) {
    key = key_;
    if (engine::GameObject* n = notice.get()) n->SetActive(isnew);
    if (engine::UILabel* t = title.get()) t->text = itemName;
    if (action_) action = std::move(action_);
}

void EncyclopediaListItem::Select(bool select) {
    if (engine::GameObject* s = selector.get()) s->SetActive(select);
    if (engine::GameObject* n = notice.get()) n->SetActive(false);
}

void EncyclopediaListItem::OnClick() {
    // A copy: the action may rebuild the list this row belongs to.
    Action a = action;
    std::string k = key;
    if (a) a(k);
}

} // namespace game
