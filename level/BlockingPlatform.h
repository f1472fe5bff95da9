#pragma once
// A platform that rises or sinks and governs a set of build spots: while it
// stands, its spots are unavailable and blocked (their obstacles carve and their
// nodes are busy); once it has sunk, they are free and the platform hides.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "level/DropArea.h"
#include "level/IBrige.h"

namespace game {

class BlockingPlatform : public engine::Component, public IBrige {
public:
    std::vector<engine::Ref<DropArea>> dropAreas;
    static constexpr float timeToAnimation = 1.0f;
    // True until the first animation has ended: the start state takes no time.
    bool isFirstTime = true;

    // A rise of a hidden platform shows it again.
    void Block() override;
    void UnBlock() override;

    template <class V> void Fields(V& v) { v("dropAreas", dropAreas); }

private:
    void Finish(bool block);
};

} // namespace game
