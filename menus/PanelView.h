#pragma once
// The base of every menu panel: it can be shown and hidden.
#include "engine/object/Component.h"
#include "engine/util/EnumNames.h"

namespace game {

class PanelView : public engine::Component {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The argument of "switch_panel". LAST_ACTIV_WINDOW closes the top panel and returns to the one under it.
enum class PANEL_TYPE { MISSION = 0, PROTOTYPE = 1, UPGRADE = 2, MODULE_SHOP = 3, LAST_ACTIV_WINDOW = 4 };

} // namespace game

template <> struct engine::EnumNames<game::PANEL_TYPE> {
    using E = game::PANEL_TYPE;
    static constexpr engine::EnumName<E> values[] = {{E::MISSION, "MISSION"},
                                                     {E::PROTOTYPE, "PROTOTYPE"},
                                                     {E::UPGRADE, "UPGRADE"},
                                                     {E::MODULE_SHOP, "MODULE_SHOP"},
                                                     {E::LAST_ACTIV_WINDOW, "LAST_ACTIV_WINDOW"}};
};
