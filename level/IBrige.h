#pragma once
// The view of a bridge: animates it closed or open and says when it has finished.
#include "engine/util/Event.h"

namespace game {

class IBrige {
public:
    virtual ~IBrige() = default;

    // Animates closed; BlockComplete at the end.
    virtual void Block() = 0;
    // Animates open; UnBlockComplete at the end.
    virtual void UnBlock() = 0;

    engine::Event<> BlockComplete;
    engine::Event<> UnBlockComplete;
};

} // namespace game
