#pragma once
// Owner of the stored "clear_start" flag: while it is 1 (or absent) the player
// stores created at start ignore saved records and write fresh ones from the
// scene. The flag turns 0 when this component is destroyed with its scene;
// its wipe control deletes every stored key and sets the flag back to 1.
#include "engine/object/Component.h"

namespace game {

class ClearStart : public engine::Component {
public:
    bool Clear = true; // the flag as last read

    // Deletes every stored key, then stores "clear_start" = 1 and "level_gift_gotten" = -1. The
    // live stores are reset to their fresh-start state, so none writes its old data back.
    void ClearClick();
    void UnClear();
    void CheckUpdate();
    // What a wipe does to the stores and records that live through it.
    static void ResetLiveStores();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) { v("Clear", Clear); }
};

} // namespace game
