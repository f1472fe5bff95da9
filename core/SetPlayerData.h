#pragma once
// Developer tool bound to a control: sets the player's progress up to mission
// `Level`, with or without a wipe first. It acts only while the developer
// tools are enabled (a development build or the developer flag).
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class MissionManager;

class SetPlayerData : public engine::Component {
public:
    bool WithClearStart = true;
    int Level = 10;
    engine::Ref<MissionManager> missions; // not used by the set-up

    // False, with a warning, when the developer tools are not enabled.
    bool SetData();

    template <class V> void Fields(V& v) {
        v("WithClearStart", WithClearStart);
        v("Level", Level);
        v("missions", missions);
    }
};

} // namespace game
