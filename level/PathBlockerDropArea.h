#pragma once
// The pseudo build spot of a bridge or the pay door: its node is the one the
// mechanism closes. It is never tapped and never carves; the path check rates
// it like any spot, and its look changes tell the mechanism whether closing
// now would cut the way.
#include "engine/util/Event.h"
#include "level/DropArea.h"

namespace game {

class PathBlockerDropArea : public DropArea {
public:
    // True: the mechanism may not close now.
    engine::Event<bool> BlockBlocker;

    void SetObstacle(bool enable, bool sendMessage) override;
    void Awake() override;
    void SetVisibleState(DropAreaViewState state) override;
    void OnClick() override;
    void OnDrop() override;
    using DropArea::OnDrop;

    template <class V> void Fields(V& v) { DropArea::Fields(v); }
};

} // namespace game
