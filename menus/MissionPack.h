#pragma once
// One page of the mission map: its ten nodes in campaign order.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "menus/MissionItem.h"
#include "menus/MissionItemViewNew.h"

namespace game {

class MissionPanel;

class MissionPack : public engine::Component {
public:
    std::vector<engine::Ref<MissionItemViewNew>> items;

    // Node i shows `item`; without a record the node is hidden.
    void Init(int i, std::shared_ptr<MissionItem> item, MissionPanel* missionPanel);
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }

    template <class V> void Fields(V& v) { v("items", items); }
};

} // namespace game
